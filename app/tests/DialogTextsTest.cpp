// The language pack translates every dialog of the main program: each control
// that carries a text number shows that number's text, and texts from outside
// stay plain text.
#include "app/frmAddNew.h"
#include "app/frmAllowed.h"
#include "app/frmFirstTime.h"
#include "app/frmMessenger.h"
#include "app/frmNaviError.h"
#include "app/frmOptions.h"
#include "app/frmTooOld.h"
#include "app/tests/DialogFixture.h"
#include "common/langpack/clsLangPack.h"

#include <QAbstractButton>
#include <QLabel>

#include <functional>
#include <memory>

using namespace pel;
using app::test::DialogTest;

namespace {

class DialogTextsTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        std::vector<std::string> texts(common::kMaxTextNumber + 1);
        for (std::size_t i = 0; i < texts.size(); ++i)
            texts[i] = "L" + std::to_string(i);
        pack.LangPack(texts);
    }

    common::clsLangPack pack;
    app::frmMain translated{engine, &pack};
};

// The shown text of a control that carries a text number.
QString shownText(QObject* control)
{
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text();
    return control->property("Caption").toString();
}

} // namespace

TEST_F(DialogTextsTest, EveryNumberedControlShowsItsText)
{
    const platform::BrowserPtr browser = driver.openBrowser("about:blank");
    using Make = std::function<std::unique_ptr<QWidget>()>;
    const struct {
        const char* name;
        Make make;
    } dialogs[] = {
        {"frmAllowed", [&] { return std::make_unique<app::frmAllowed>(translated, engine); }},
        {"frmAddNew", [&] { return std::make_unique<app::frmAddNew>(translated, engine); }},
        {"frmFirstTime", [&] { return std::make_unique<app::frmFirstTime>(translated, engine); }},
        {"frmTooOld", [&] { return std::make_unique<app::frmTooOld>(translated, engine); }},
        {"frmMessenger", [&] { return std::make_unique<app::frmMessenger>(translated, engine); }},
        {"frmOptions", [&] { return std::make_unique<app::frmOptions>(translated, engine, &pack); }},
        {"frmNaviError",
         [&] {
             return std::unique_ptr<QWidget>(
                 app::frmNaviError::ShowDialog(translated, engine, browser->hwnd(), "<i>x</i>", "", {}));
         }},
    };
    for (const auto& d : dialogs) {
        const std::unique_ptr<QWidget> dialog = d.make();
        ASSERT_NE(dialog, nullptr) << d.name;
        int numbered = 0;
        for (QObject* control : dialog->findChildren<QObject*>()) {
            const QVariant tag = control->property(common::kTagProperty);
            if (!tag.isValid() || tag.toString().isEmpty())
                continue;
            ++numbered;
            EXPECT_EQ(shownText(control), QStringLiteral("L") + tag.toString())
                << d.name << " " << control->objectName().toStdString();
        }
        EXPECT_GT(numbered, 2) << d.name;
        for (QLabel* label : dialog->findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) {
                EXPECT_EQ(label->textFormat(), Qt::PlainText) << d.name << " " << label->objectName().toStdString();
            }
        }
    }
}
