#include "common/langpack/clsLangPack.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QWidget>

#include <memory>

using pel::common::clsLangPack;
using pel::common::LangPackOwner;
using pel::common::SetHelpContextID;
using pel::common::SetTextNumber;

namespace pel::test {

// Stand-ins for the skinned controls: they declare the properties by name.
class ControlWithTexts : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER caption)
    Q_PROPERTY(QString ToolTipText MEMBER toolTipText)
    Q_PROPERTY(QString Tip MEMBER tip)

public:
    using QWidget::QWidget;
    QString caption = "design", toolTipText = "design", tip = "design";
};

class FXPanel : public ControlWithTexts {
    Q_OBJECT
public:
    using ControlWithTexts::ControlWithTexts;
};

class Seg : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Tip MEMBER tip)
    Q_PROPERTY(QString ToolTipText MEMBER toolTipText)

public:
    using QWidget::QWidget;
    QString tip = "design", toolTipText = "design";
};

} // namespace pel::test

namespace {

using pel::test::ControlWithTexts;
using pel::test::FXPanel;
using pel::test::Seg;

std::vector<std::string> testTexts()
{
    std::vector<std::string> texts(1001);
    texts[1] = "&Started";
    texts[4] = "&Quit program";
    texts[5] = "&Tools%%not split";
    texts[13] = "Stopped";
    texts[20] = "<b>Terminated</b>";
    texts[38] = "C%%Clear the list%%ignored";
    texts[70] = "Don't show flash screen";
    texts[77] = "General options";
    texts[110] = "&File";
    texts[112] = "%%Engine status";
    return texts;
}

// A small window of standard widgets and skinned stand-ins, each with a Tag.
struct Window {
    QWidget form;
    QPushButton* button = new QPushButton("design", &form);
    QLabel* label = new QLabel("design", &form);
    QCheckBox* splitBox = new QCheckBox("design", &form);
    QGroupBox* group = new QGroupBox("design", &form);
    QLineEdit* edit = new QLineEdit("design", &form);
    QPushButton* untagged = new QPushButton("design", &form);
    QPushButton* unfilled = new QPushButton("design", &form);
    QPushButton* notANumber = new QPushButton("design", &form);
    QAction* action = new QAction("design", &form);
    ControlWithTexts* skinned = new ControlWithTexts(group); // nested in the group box
    FXPanel* panel = new FXPanel(&form);
    FXPanel* plainPanel = new FXPanel(&form);
    Seg* counter = new Seg(&form);

    Window()
    {
        for (QWidget* w : {static_cast<QWidget*>(button), static_cast<QWidget*>(label), static_cast<QWidget*>(splitBox),
                           static_cast<QWidget*>(edit), static_cast<QWidget*>(untagged),
                           static_cast<QWidget*>(unfilled), static_cast<QWidget*>(notANumber)})
            w->setToolTip("design");
        SetTextNumber(button, 13);
        label->setProperty("Tag", " 20 ");
        SetTextNumber(splitBox, 38);
        SetTextNumber(group, 77);
        SetTextNumber(edit, 70);
        SetTextNumber(unfilled, 999);
        notANumber->setProperty("Tag", "PAGE");
        SetTextNumber(action, 38);
        SetTextNumber(skinned, 38);
        SetTextNumber(panel, 112);
        SetTextNumber(plainPanel, 77);
        SetTextNumber(counter, 38);
    }
};

TEST(SetLanguage, TranslatesCaptionsAndTooltipsByName)
{
    clsLangPack pack;
    pack.LangPack(testTexts());
    Window w;
    pack.SetLanguage(&w.form);

    EXPECT_EQ(w.button->text(), "Stopped");
    EXPECT_EQ(w.button->toolTip(), "");
    EXPECT_EQ(w.label->text(), "<b>Terminated</b>");
    EXPECT_EQ(w.label->textFormat(), Qt::PlainText); // pack texts are never rich text
    EXPECT_EQ(w.splitBox->text(), "C");
    EXPECT_EQ(w.splitBox->toolTip(), "Clear the list"); // up to a second "%%"
    EXPECT_EQ(w.group->title(), "General options");
    EXPECT_EQ(w.action->text(), "C");
    EXPECT_EQ(w.action->toolTip(), "Clear the list");

    // A control without a caption keeps its text; only its tooltip is set.
    EXPECT_EQ(w.edit->text(), "design");
    EXPECT_EQ(w.edit->toolTip(), "");
    // Untagged controls are left alone; an unfilled number gives an empty caption;
    // a Tag that is no number only empties the tooltip.
    EXPECT_EQ(w.untagged->text(), "design");
    EXPECT_EQ(w.untagged->toolTip(), "design");
    EXPECT_EQ(w.unfilled->text(), "");
    EXPECT_EQ(w.notANumber->text(), "design");
    EXPECT_EQ(w.notANumber->toolTip(), "");

    // Properties declared by the controls themselves are set through their names,
    // and no control is given a property it does not have.
    EXPECT_EQ(w.skinned->caption, "C");
    EXPECT_EQ(w.skinned->toolTipText, "Clear the list");
    EXPECT_EQ(w.skinned->tip, "design");
    EXPECT_EQ(w.skinned->toolTip(), "");
    for (QObject* o : w.form.findChildren<QObject*>())
        EXPECT_TRUE(o->dynamicPropertyNames().size() <= 1) << o->metaObject()->className();
    EXPECT_FALSE(w.button->dynamicPropertyNames().contains("Caption"));
}

TEST(SetLanguage, CaptionPanelsKeepTheirCaptionWhenGivenATooltip)
{
    clsLangPack pack;
    pack.LangPack(testTexts());
    Window w;
    pack.SetLanguage(&w.form);

    EXPECT_EQ(w.panel->caption, "design");
    EXPECT_EQ(w.panel->toolTipText, "Engine status");
    EXPECT_EQ(w.panel->tip, "Engine status");
    // Without "%%" a panel's caption is the whole text.
    EXPECT_EQ(w.plainPanel->caption, "General options");
    EXPECT_EQ(w.plainPanel->toolTipText, "");
    EXPECT_EQ(w.plainPanel->tip, "design");
}

TEST(SetLanguage, CountersGetTheirTipInTheMainProgramOnly)
{
    for (LangPackOwner owner : {LangPackOwner::MainProgram, LangPackOwner::HostsEditor}) {
        clsLangPack pack(owner);
        pack.LangPack(testTexts());
        Window w;
        pack.SetLanguage(&w.form);
        EXPECT_EQ(w.counter->toolTipText, "Clear the list");
        EXPECT_EQ(w.counter->tip, owner == LangPackOwner::MainProgram ? "Clear the list" : "design");
    }
}

TEST(SetLanguage, WithoutTextsTheWindowKeepsItsDesign)
{
    clsLangPack pack;
    Window w;
    pack.SetLanguage(&w.form);
    EXPECT_EQ(w.button->text(), "design");
    EXPECT_EQ(w.button->toolTip(), "design");
}

// A main window with the menu bar File (id 110) > Quit (id 4), Tools (id 5), and
// an item that is not in the deliverable's fixed list.
struct MainWindow {
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu("design");
    QAction* quit = file->addAction("design");
    QMenu* tools = window.menuBar()->addMenu("design");
    QAction* other = tools->addAction("design");
    QAction* separator = file->addSeparator();

    MainWindow()
    {
        file->setObjectName("mnuFile");
        SetHelpContextID(file, 110);
        quit->setObjectName("mnuQuit");
        SetHelpContextID(quit, 4);
        tools->setObjectName("mnuTools");
        SetHelpContextID(tools->menuAction(), 5);
        other->setObjectName("mnuOther");
        SetHelpContextID(other, 1);
    }
};

TEST(SetLanguage, MenusOnlyWithTheSecondArgument)
{
    clsLangPack pack;
    pack.LangPack(testTexts());
    MainWindow m;
    pack.SetLanguage(&m.window);
    EXPECT_EQ(m.file->title(), "design");

    pack.SetLanguage(&m.window, false); // any value asks for the menus
    EXPECT_EQ(m.file->title(), "&File");
    EXPECT_EQ(m.quit->text(), "&Quit program");
    EXPECT_EQ(m.tools->title(), "&Tools%%not split"); // no tooltip split for menus
    EXPECT_EQ(m.other->text(), "design");             // not in the fixed list
    EXPECT_EQ(m.separator->text(), "");
}

TEST(SetLanguage, MenusAlwaysComeFromTheMainWindow)
{
    clsLangPack pack(LangPackOwner::HostsEditor);
    pack.LangPack(testTexts());
    MainWindow m;
    QWidget dialog;
    auto* dialogQuit = new QAction("design", &dialog);
    dialogQuit->setObjectName("mnuQuit");
    SetHelpContextID(dialogQuit, 4);
    pack.SetMainWindow(&m.window);
    pack.SetLanguage(&dialog, true);
    EXPECT_EQ(m.quit->text(), "&Quit program");
    EXPECT_EQ(dialogQuit->text(), "design");

    // The main window gone, the window passed is used.
    auto gone = std::make_unique<QWidget>();
    pack.SetMainWindow(gone.get());
    gone.reset();
    pack.SetLanguage(&dialog, true);
    EXPECT_EQ(dialogQuit->text(), "&Quit program");
}

} // namespace

#include "SetLanguageTest.moc"
