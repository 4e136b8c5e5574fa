// The password prompt and the master-password window, as their designs build
// them and as the user answers them.
#include "plugins/sitemanager/MasterPassword.h"
#include "plugins/sitemanager/PasswordPrompt.h"
#include "plugins/sitemanager/clsSiteManGeneral.h"
#include "plugins/sitemanager/frmMasterPwd.h"
#include "plugins/sitemanager/frmPwd.h"
#include "plugins/sitemanager/tests/SiteWindowFixture.h"

#include "common/settings/clsIni.h"
#include "controls/HoverControl.h"
#include "testing/ModalDialogs.h"
#include "testing/WindowPicture.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace pel::siteman::test {
namespace {

class PasswordWindowsTest : public SiteWindowFixture {
protected:
    std::string storedMaster() const
    {
        common::clsIni ini;
        return clsSiteManGeneral::Decrypt_Dynamic(ini.FileRead("Fillbee", "Signature", "", (dir / "pel.ini").string()));
    }
    static void press(QWidget* target, int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }
};

TEST_F(PasswordWindowsTest, PromptIsBuiltFromItsDesignAndAnsweredByEnterOrEscape)
{
    passwords.stop();
    bool seen = false;
    pel::test::onModal<frmPwd>([&](frmPwd* w) {
        seen = true;
        EXPECT_EQ(w->windowTitle(), "Fillbee!");
        EXPECT_EQ(w->Label2->text(), "This info is protected - enter password.");
        EXPECT_EQ(w->txtPwd->echoMode(), QLineEdit::Password);
        EXPECT_EQ(w->cmdOK->caption(), "OK");
        EXPECT_EQ(w->cmdCancel->caption(), "Cancel");
        EXPECT_FALSE(w->Image1->pixmap().isNull());
        EXPECT_EQ(w->focusWidget(), w->txtPwd);
        QTest::keyClicks(w->txtPwd, QString(105, QLatin1Char('k')));
        EXPECT_EQ(w->txtPwd->text().size(), 100) << "at most 100 characters";
        EXPECT_FALSE(pel::test::saveWindowPicture(*w, "frmPwd").empty());
        w->txtPwd->setText(QStringLiteral("  secret "));
        press(w->txtPwd, Qt::Key_Return);
    });
    EXPECT_TRUE(PasswordPrompt::ShowDialog("secret"));
    EXPECT_TRUE(seen);
    passwords.start();

    struct Case {
        const char* what;
        std::string expected;
        std::optional<std::string> entry; // nothing: Escape
        bool passed;
    };
    const Case cases[] = {
        {"right", "K\xC3\xA4se", "K\xC3\xA4se", true},
        {"other letter case", "pw", "PW", false},
        {"Escape", "pw", std::nullopt, false},
        {"Escape never passes, not even a blank password", "", std::nullopt, false},
        {"an empty entry meets a blank password", "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = passwords.shown().size();
        passwords.queue({c.entry});
        EXPECT_EQ(PasswordPrompt::ShowDialog(c.expected), c.passed);
        EXPECT_EQ(passwords.shown().size(), before + 1);
    }
}

TEST_F(PasswordWindowsTest, MasterPasswordWindowAsksTwiceAndKeepsOnlyWhatCanBeStored)
{
    moduleState().setMasterPassword("none_set_pw"); // none is asked for
    passwords.stop();
    bool seen = false;
    pel::test::onModal<frmMasterPwd>([&](frmMasterPwd* w) {
        seen = true;
        EXPECT_EQ(w->windowTitle(), "Fillbee!");
        EXPECT_EQ(w->Label2->text(), "Enter master password");
        EXPECT_EQ(w->lblMemoFIeld->text(), "Re-enter master password");
        EXPECT_EQ(w->txtPwd2->echoMode(), QLineEdit::Password);
        EXPECT_EQ(w->txtPwd->text(), "") << "no current password to show";
        QTest::keyClicks(w->txtPwd, QString(25, QLatin1Char('k')));
        EXPECT_EQ(w->txtPwd->text().size(), 20) << "at most 20 characters";
        EXPECT_FALSE(pel::test::saveWindowPicture(*w, "frmMasterPwd").empty());
        press(w->txtPwd, Qt::Key_Escape);
    });
    MasterPassword::SetMasterPasswordCommand();
    EXPECT_TRUE(seen);
    EXPECT_EQ(storedMaster(), "") << "Escape stores nothing";
    passwords.start();

    // Entries that differ, then one outside Windows-1252, then one that can be
    // stored: the window stays open after each box.
    passwords.queue({"a", "b", "\xD0\x96uk", "\xD0\x96uk", "K\xC3\xA4se", "K\xC3\xA4se"});
    MasterPassword::SetMasterPasswordCommand();
    EXPECT_EQ(passwords.shown(), std::vector<std::string>(3, "frmMasterPwd"));
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{"The passwords do not match.",
                                                    "The master password can hold only Western European characters "
                                                    "(the Windows-1252 character set)."}));
    EXPECT_EQ(storedMaster(), "K\xE4se");
    EXPECT_EQ(moduleState().trimmedMasterPassword(), "K\xC3\xA4se");

    // Changing it asks the current one first, in the prompt.
    passwords.queue({"K\xC3\xA4se", "new", "new"});
    MasterPassword::SetMasterPasswordCommand();
    EXPECT_EQ(passwords.shown().size(), 5u);
    EXPECT_EQ(passwords.shown()[3], "frmPwd");
    EXPECT_EQ(storedMaster(), "new");
}

} // namespace
} // namespace pel::siteman::test
