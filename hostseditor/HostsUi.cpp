#include "hostseditor/HostsUi.h"

#include "common/langpack/clsLangPack.h"
#include "controls/FXPanel.h"
#include "controls/HoverControl.h"
#include "hostseditor/clsHosts.h"
#include "platform/ui/MessageBox.h"

namespace pel::hosts {

QString qs(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string utf8(const QString& text)
{
    return text.toUtf8().toStdString();
}

std::string langText(int number)
{
    return common::g_LangPack().TrRes(number);
}

controls::FXPanel* makePanel(QWidget* parent, std::uint32_t color, int x, int y, int w, int h)
{
    auto* panel = new controls::FXPanel(parent);
    panel->setBorderStyle(0);
    panel->setBackColor(color);
    panel->setGeometry(tw(x), tw(y), tw(w), tw(h));
    return panel;
}

controls::HoverControl* makeButton(QWidget* parent, const char* name, const QString& caption, int textNumber,
                                   std::uint32_t backColor, int x, int y, int w, int h)
{
    auto* button = new controls::HoverControl(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setBackColor(backColor);
    button->setCaption(caption);
    if (textNumber >= 0)
        common::SetTextNumber(button, textNumber);
    button->setGeometry(tw(x), tw(y), tw(w), tw(h));
    return button;
}

void setButtonEnabled(controls::HoverControl* button, bool on)
{
    button->setEnabled(on);
    button->setForeColor(on ? 0x80000012 : 0xFFFFFF);
}

bool acceptRowText(const QString& text)
{
    if (!HasControlCharacters(utf8(text)))
        return true;
    platform::MsgBox("A row cannot hold line breaks or other control characters. "
                     "Please remove them from the text.",
                     platform::vbOKOnly + platform::vbExclamation, kProgramTitle);
    return false;
}

} // namespace pel::hosts
