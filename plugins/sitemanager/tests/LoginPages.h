#pragma once

#include "platform/browser/Browser.h"
#include "platform/browser/Document.h"
#include "platform/testdriver/SimDriver.h"

#include <fstream>
#include <sstream>
#include <string>

namespace pel::siteman::test {

// The login pages of the tests' simulated web, as real sites write them:
//   http://mail.example/login.asp   a form inside a table, upper-case tags,
//                                   unclosed cells, entities in values, every
//                                   kind of field
//   http://bank.example/            a frame set: a search bar and a logon frame
//   http://portal.example/start.html a login with two inline frames, one of the
//                                   same site, one of another (an advertiser)
inline std::string loginPage(const std::string& file)
{
    std::ifstream in(std::string(PEL_SITEMAN_PAGES) + "/" + file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void addLoginPages(platform::sim::Driver& driver)
{
    driver.addPage("http://mail.example/login.asp", loginPage("mail_login.html"));
    driver.addPage("http://bank.example/", loginPage("bank_frames.html"));
    driver.addPage("http://bank.example/nav.html", loginPage("bank_nav.html"));
    driver.addPage("http://bank.example/logon.html", loginPage("bank_logon.html"));
    driver.addPage("http://portal.example/start.html", loginPage("portal.html"));
    driver.addPage("http://portal.example/box.html", loginPage("portal_box.html"));
    driver.addPage("http://ads.example/box.html", loginPage("ads_box.html"));
}

// The first field named `name` in the page of `browser` or of one of its frames.
inline platform::ElementPtr field(const platform::BrowserPtr& browser, const std::string& name, int skip = 0)
{
    const platform::DocumentPtr document = browser ? browser->document() : nullptr;
    if (!document)
        return nullptr;
    for (const char* tag : {"INPUT", "SELECT", "TEXTAREA"}) {
        for (const platform::ElementPtr& e : document->getElementsByTagName(tag)) {
            if (e->name() == name && skip-- == 0)
                return e;
        }
    }
    for (const platform::EmbeddedObject& frame : document->embeddedObjects()) {
        if (platform::ElementPtr e = field(frame.browser, name, skip))
            return e;
    }
    return nullptr;
}

} // namespace pel::siteman::test
