#pragma once

#include "plugins/sitemanager/MasterPassword.h"
#include "plugins/sitemanager/SiteDumps.h"
#include "plugins/sitemanager/SiteManUi.h"
#include "plugins/sitemanager/SiteWindows.h"
#include "plugins/sitemanager/frmManMain.h"
#include "plugins/sitemanager/tests/LoginPages.h"
#include "plugins/sitemanager/tests/PasswordWindowScript.h"
#include "plugins/sitemanager/tests/SitemanFixture.h"

#include "platform/com/DispatchObject.h"

#include <QCoreApplication>

#include <algorithm>
#include <fstream>

namespace pel::siteman::test {

// A host object that counts its GetAliases calls.
class AliasHost : public com::DispatchObject {
public:
    AliasHost()
    {
        addMethod("GetAliases", [this](com::CallArgs&) {
            ++calls;
            return com::Variant();
        });
    }
    int calls = 0;
};

// The site manager's windows on a program folder of its own, with the English
// language pack of the program, no master password and the login pages of the
// simulated web.
class SiteWindowFixture : public SitemanFixture {
protected:
    SiteWindowFixture()
    {
        loadEnglishPack();
        SiteWindows::install();
        moduleState().setMasterPassword(MasterPassword::kReserved);
        addLoginPages(driver);
    }
    ~SiteWindowFixture() override
    {
        delete SiteWindows::forThread().siteList();
        QCoreApplication::processEvents();
    }

    struct Site {
        std::string title;
        std::string url;
        std::string pass;  // the site's own password
        std::string alias; // the address shortcut
        std::string memo;
        std::vector<FieldRecord> fields;
    };
    // Stores an encrypted site dump named `name`.pmc and returns its path.
    std::string store(const std::string& name, const Site& site)
    {
        SiteDumps::WriteRequest request;
        request.info[InfoField::PageTitle] = site.title;
        request.info[InfoField::PageURL] = site.url;
        request.info[InfoField::Pass] = site.pass;
        request.info[InfoField::Alias] = site.alias;
        request.info[InfoField::Memo] = site.memo;
        request.fields = site.fields;
        request.path = (dumpFolder() / (name + ".pmc")).string();
        request.encrypt = true;
        EXPECT_TRUE(SiteDumps::write(request)) << name;
        return *request.path;
    }
    static FieldRecord textField(const std::string& name, const std::string& value)
    {
        return {"<input name=\"" + name + "\" value=\"" + value + "\">", name, "text", value};
    }
    // The info fields stored in a dump.
    static SiteInfo storedInfo(const std::string& path)
    {
        std::string p = path;
        return SiteInfo::fromText(SiteDumps::dumpInfo(p, true, SiteDumps::Unreadable::ReturnError));
    }
    std::vector<std::string> dumpNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dumpFolder()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    platform::sim::Driver driver;
    // Answers the password windows (frmPwd, frmMasterPwd).
    PasswordWindowScript passwords;

private:
    static void loadEnglishPack()
    {
        std::vector<std::string> texts(1001);
        std::ifstream pack(PEL_ENGLISH_PACK);
        std::string line;
        while (std::getline(pack, line)) {
            const std::size_t tab = line.find('\t');
            if (tab == std::string::npos || tab == 0 || !std::isdigit(static_cast<unsigned char>(line[0])))
                continue;
            std::string text = line.substr(tab + 1);
            if (!text.empty() && text.back() == '\r')
                text.pop_back();
            texts.at(static_cast<std::size_t>(std::stoi(line.substr(0, tab)))) = text;
        }
        common::g_LangPack().LangPack(texts);
    }
};

} // namespace pel::siteman::test
