// A site manager for the launcher's tests: it serves "Siteman.clsSiteMan" with
// the members that the launcher calls and writes down every call, and
// "Siteman.clsTestLog", whose "Calls" reads what was written down (one line per
// call) and whose "Clear" forgets it.
#include "platform/com/ComServer.h"
#include "platform/com/DispatchObject.h"

#include <string>
#include <vector>

namespace {

using namespace pel::com;

std::vector<std::string>& calls()
{
    static std::vector<std::string> log;
    return log;
}

class clsSiteMan : public DispatchObject {
public:
    clsSiteMan()
    {
        calls().push_back("create");
        addMethod(
            "SetLangPack",
            [](CallArgs& a) {
                const std::vector<std::string> texts = a[0].toStringArray();
                calls().push_back("SetLangPack " + std::to_string(texts.size()) + " "
                                  + (texts.size() > 142 ? texts[142] : std::string()));
                return Variant();
            },
            1, 1);
        addMethod(
            "FillIE",
            [](CallArgs& a) {
                calls().push_back("FillIE " + a[0].toString() + " " + std::to_string(a[1].toLong()));
                return Variant();
            },
            2, 2);
        addProperty("DumpInfo", [] {
            calls().push_back("DumpInfo");
            return Variant("dump");
        });
    }
    ~clsSiteMan() override { calls().push_back("release"); }
};

class clsTestLog : public DispatchObject {
public:
    clsTestLog()
    {
        addProperty("Calls", [] {
            std::string all;
            for (const std::string& line : calls())
                all += line + "\n";
            return Variant(all);
        });
        addMethod("Clear", [](CallArgs&) {
            calls().clear();
            return Variant();
        });
    }
};

} // namespace

PEL_COM_SERVER(PEL_COM_CLASS("Siteman.clsSiteMan", clsSiteMan), PEL_COM_CLASS("Siteman.clsTestLog", clsTestLog))
