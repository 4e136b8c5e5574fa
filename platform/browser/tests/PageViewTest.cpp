// The page view: what it shows of a page, how its fields are bound to the
// page's elements, and what its browser object loads.
#include "platform/browser/pageview/PageView.h"
#include "platform/browser/pageview/PageViewBrowser.h"
#include "platform/shell/ShellWindows.h"
#include "platform/testdriver/SimDriver.h"
#include "testing/TempDir.h"
#include "testing/WindowPicture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <fstream>

namespace pel::platform {
namespace {

// A login form as real pages write it: upper-case tags, a table, entities,
// a script, a hidden field and a button.
const char* const kLoginPage =
    "<HTML><HEAD><TITLE>Mail login</TITLE><SCRIPT>document.write('scripted')</SCRIPT></HEAD>"
    "<BODY><H1>Welcome &amp; hello</H1><FORM><TABLE>"
    "<TR><TD>User<TD><INPUT NAME=user VALUE=\"jdoe\" SIZE=20>"
    "<TR><TD>Password<TD><INPUT TYPE=password NAME=pass>"
    "</TABLE>"
    "<INPUT TYPE=hidden NAME=token VALUE=t0k3n>"
    "<INPUT TYPE=checkbox NAME=remember CHECKED> Remember me<BR>"
    "<INPUT TYPE=radio NAME=mode VALUE=fast> Fast <INPUT TYPE=radio NAME=mode VALUE=safe CHECKED> Safe<BR>"
    "<SELECT NAME=domain><OPTION VALUE=corp>Corporate<OPTION VALUE=home SELECTED>Home</SELECT>"
    "<SELECT NAME=lang MULTIPLE><OPTION VALUE=en SELECTED>English<OPTION VALUE=de>German</SELECT>"
    "<TEXTAREA NAME=note>Tom &amp; Jerry</TEXTAREA>"
    "<INPUT TYPE=submit VALUE=\"Log in\"></FORM></BODY></HTML>";

class PageViewTest : public ::testing::Test {
protected:
    PageViewTest()
    {
        view.resize(480, 360);
        view.showHtml(kLoginPage, "file:///stored/login.html");
    }

    ElementPtr element(const std::string& name, int skip = 0) const
    {
        for (const char* tag : {"INPUT", "SELECT", "TEXTAREA"})
            for (const ElementPtr& e : view.object()->document()->getElementsByTagName(tag))
                if (e->name() == name && skip-- == 0)
                    return e;
        return nullptr;
    }
    template <class W>
    W* widget(const std::string& name, int skip = 0) const
    {
        const ElementPtr e = element(name, skip);
        return e ? qobject_cast<W*>(view.fieldWidget(*e)) : nullptr;
    }
    QStringList labels() const
    {
        QStringList texts;
        for (const QLabel* label : view.findChildren<QLabel*>())
            texts << label->text();
        return texts;
    }

    sim::Driver driver;
    PageView view;
};

TEST_F(PageViewTest, ShowsTheTextAsLabelsAndEachFieldAsAWidget)
{
    const QStringList texts = labels();
    for (const char* shown : {"Welcome & hello", "User", "Password", "Remember me", "Fast", "Safe"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(shown))) << shown << " in " << texts.join('|').toStdString();
    for (const QString& text : texts) {
        EXPECT_FALSE(text.contains("scripted") || text.contains("Mail login")) << text.toStdString();
        EXPECT_EQ(view.findChild<QLabel*>()->textFormat(), Qt::PlainText);
    }

    EXPECT_TRUE(widget<QLineEdit>("user"));
    EXPECT_TRUE(widget<QLineEdit>("pass"));
    EXPECT_TRUE(widget<QCheckBox>("remember"));
    EXPECT_TRUE(widget<QRadioButton>("mode", 1));
    EXPECT_TRUE(widget<QComboBox>("domain"));
    EXPECT_TRUE(widget<QListWidget>("lang"));
    EXPECT_TRUE(widget<QPlainTextEdit>("note"));
    EXPECT_EQ(view.fieldWidget(*element("token")), nullptr) << "a hidden field is not shown";
    const QPushButton* submit = view.findChild<QPushButton*>();
    ASSERT_TRUE(submit);
    EXPECT_EQ(submit->text(), "Log in");
    EXPECT_FALSE(submit->isEnabled()) << "nothing is sent from the view";

    // The widgets start with the page's values.
    EXPECT_EQ(widget<QLineEdit>("user")->text(), "jdoe");
    EXPECT_TRUE(widget<QCheckBox>("remember")->isChecked());
    EXPECT_TRUE(widget<QRadioButton>("mode", 1)->isChecked());
    EXPECT_EQ(widget<QComboBox>("domain")->currentText(), "Home");
    EXPECT_TRUE(widget<QListWidget>("lang")->item(0)->isSelected());
    EXPECT_EQ(widget<QPlainTextEdit>("note")->toPlainText(), "Tom & Jerry");
    EXPECT_FALSE(pel::test::saveWindowPicture(view, "PageView").empty());
}

TEST_F(PageViewTest, EditsInTheViewAreWhatThePageHolds)
{
    widget<QLineEdit>("user")->setText(QStringLiteral("Zoë \"Z\""));
    widget<QLineEdit>("pass")->setText(QStringLiteral("s3cret"));
    widget<QCheckBox>("remember")->setChecked(false);
    widget<QRadioButton>("mode", 0)->setChecked(true);
    widget<QComboBox>("domain")->setCurrentIndex(0);
    QListWidget* lang = widget<QListWidget>("lang");
    lang->item(0)->setSelected(false);
    lang->item(1)->setSelected(true);
    widget<QPlainTextEdit>("note")->setPlainText(QStringLiteral("line 1\nline 2"));

    EXPECT_EQ(element("user")->value(), "Zoë \"Z\"");
    EXPECT_NE(element("user")->outerHTML().find("Zoë &quot;Z&quot;"), std::string::npos)
        << element("user")->outerHTML();
    EXPECT_EQ(element("pass")->value(), "s3cret");
    EXPECT_FALSE(element("remember")->checked());
    EXPECT_TRUE(element("mode", 0)->checked());
    EXPECT_FALSE(element("mode", 1)->checked()) << "one radio button of a name is checked";
    EXPECT_EQ(element("domain")->value(), "corp");
    const std::vector<ElementPtr> options = element("lang")->options();
    EXPECT_FALSE(options[0]->selected());
    EXPECT_TRUE(options[1]->selected());
    EXPECT_EQ(element("note")->value(), "line 1\nline 2");
}

TEST_F(PageViewTest, RefreshShowsValuesSetOnThePage)
{
    element("user")->setValue("filled");
    element("remember")->setChecked(false);
    element("domain")->setValue("corp");
    view.refresh();
    EXPECT_EQ(widget<QLineEdit>("user")->text(), "filled");
    EXPECT_FALSE(widget<QCheckBox>("remember")->isChecked());
    EXPECT_EQ(widget<QComboBox>("domain")->currentText(), "Corporate");
}

// A page may mark two radio buttons of a name as checked: the view shows the
// later one checked, as browsers do, and writes nothing back until the user
// picks one.
TEST(PageViewRadioTest, ShowingAGroupWithTwoCheckedWritesNothingBack)
{
    sim::Driver driver;
    PageView view;
    view.showHtml("<input type=radio name=m value=a checked><input type=radio name=m value=b checked>",
                  "file:///stored/r.html");
    const std::vector<ElementPtr> radios = view.object()->document()->getElementsByTagName("INPUT");
    ASSERT_EQ(radios.size(), 2u);
    auto* first = qobject_cast<QRadioButton*>(view.fieldWidget(*radios[0]));
    auto* second = qobject_cast<QRadioButton*>(view.fieldWidget(*radios[1]));
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->isChecked());
    EXPECT_TRUE(second->isChecked());
    EXPECT_TRUE(radios[0]->checked() && radios[1]->checked()) << "the page keeps what it holds";
    view.refresh();
    EXPECT_TRUE(radios[0]->checked() && radios[1]->checked()) << "a refresh writes nothing back either";

    first->setChecked(true);
    EXPECT_TRUE(radios[0]->checked());
    EXPECT_FALSE(radios[1]->checked());
}

// Typing, as the keyboard does it: one character at a time at the end, then
// `erased` backspaces.
void type(QLineEdit& box, const QString& typed, int erased = 0)
{
    box.end(false);
    for (const QChar c : typed)
        box.insert(QString(c));
    for (int i = 0; i < erased; ++i)
        box.backspace();
}

// "maxlength" holds for typing only: the box shows the page's value whole, and
// showing it writes nothing back.
TEST(PageViewMaxLengthTest, TheLimitHoldsForTypingOnly)
{
    struct Case {
        const char* maxlength; // nullptr: no attribute
        std::string value;
        const char* typed;
        int erasedAfter;
        const char* afterTyping; // nullptr: the value with what was typed
    };
    const std::string longValue(40000, 'v');
    const Case cases[] = {
        {"2", "abc", "d", 0, "abc"},           // longer than the limit: shown whole, typing refused
        {"2", "abc", "", 1, "ab"},             // ... and it can be cut down
        {"2", "abc", "", 2, "a"},              // ... below the limit
        {"5", "ab", "cdefg", 0, "abcde"},      // typing stops at the limit
        {"0", "abc", "d", 0, "abc"},           // no typing at all
        {"-1", "abc", "d", 0, nullptr},        // negative: no limit
        {"x", "abc", "d", 0, nullptr},         // not a number: no limit
        {" +3px", "", "abcd", 0, "abc"},       // read as browsers read it
        {nullptr, longValue, "d", 0, nullptr}, // longer than a box holds by default
    };
    for (const Case& c : cases) {
        const std::string attribute = c.maxlength ? std::string(" maxlength=\"") + c.maxlength + "\"" : "";
        SCOPED_TRACE("maxlength" + (c.maxlength ? "=" + std::string(c.maxlength) : " missing") + ", value of "
                     + std::to_string(c.value.size()));
        sim::Driver driver;
        PageView view;
        view.showHtml("<input name=f value=\"" + c.value + "\"" + attribute + ">", "file:///stored/f.html");
        const ElementPtr field = view.object()->document()->getElementsByTagName("INPUT").at(0);
        auto* box = qobject_cast<QLineEdit*>(view.fieldWidget(*field));
        ASSERT_TRUE(box);
        EXPECT_EQ(box->text().toStdString(), c.value);
        EXPECT_EQ(field->value(), c.value) << "showing the page writes nothing back";

        type(*box, c.typed, c.erasedAfter);
        const std::string expected = c.afterTyping ? c.afterTyping : c.value + c.typed;
        EXPECT_EQ(box->text().toStdString(), expected);
        EXPECT_EQ(field->value(), expected);

        field->setValue(c.value);
        view.refresh();
        EXPECT_EQ(box->text().toStdString(), c.value) << "a value set on the page is shown whole";
    }
}

TEST_F(PageViewTest, PasswordsAreMaskedUntilShownOnPurpose)
{
    QLineEdit* pass = widget<QLineEdit>("pass");
    EXPECT_EQ(pass->echoMode(), QLineEdit::Password);
    auto* reveal = pass->findChild<QAction*>(QStringLiteral("reveal"));
    ASSERT_TRUE(reveal);
    reveal->trigger();
    EXPECT_EQ(pass->echoMode(), QLineEdit::Normal);
    reveal->trigger();
    EXPECT_EQ(pass->echoMode(), QLineEdit::Password);
    EXPECT_EQ(widget<QLineEdit>("user")->echoMode(), QLineEdit::Normal);
}

TEST_F(PageViewTest, TheBrowserObjectLoadsLocalFilesOnly)
{
    struct Recorder : BrowserEventSink {
        void navigateError(const BrowserPtr&, const std::string& url, const std::string&, std::int32_t&, bool&) override
        {
            errors.push_back(url);
        }
        void documentComplete(const BrowserPtr&, const std::string& url) override { completed.push_back(url); }
        std::vector<std::string> errors, completed;
    } recorder;
    const BrowserPtr browser = view.object();
    const Subscription subscription = browser->advise(recorder);

    pel::test::TempDir dir;
    const std::string file = (dir / "page.html").string();
    std::ofstream(file) << "<p>From a file <input name=\"city\" value=\"Oslo\"></p>";
    browser->navigate2("file://" + file);
    EXPECT_EQ(browser->readyState(), ReadyState::Complete);
    EXPECT_EQ(browser->locationUrl(), "file://" + file);
    ASSERT_TRUE(widget<QLineEdit>("city"));
    EXPECT_EQ(widget<QLineEdit>("city")->text(), "Oslo");

    driver.addPage("http://mail.example/", "<p>From the web <input name=\"web\"></p>");
    browser->navigate2("http://mail.example/");
    EXPECT_EQ(recorder.errors, std::vector<std::string>{"http://mail.example/"});
    EXPECT_TRUE(view.object()->document()->getElementsByTagName("INPUT").empty()) << "nothing is fetched";
    EXPECT_EQ(recorder.completed.size(), 2u);
}

TEST_F(PageViewTest, TheBrowserObjectIsAControlThatEndsWithTheView)
{
    auto* owned = new PageView;
    const BrowserPtr browser = owned->object();
    EXPECT_EQ(browser->typeName(), "IWebBrowser2");
    browser->setRegisterAsBrowser(true);
    EXPECT_FALSE(browser->registerAsBrowser());
    EXPECT_TRUE(shellWindows().items().empty());
    EXPECT_EQ(desktop().className(browser->hwnd()), "Internet Explorer_Server");

    delete owned;
    EXPECT_FALSE(browser->isAlive());
    EXPECT_THROW(browser->document(), BrowserDisconnected);
}

} // namespace
} // namespace pel::platform
