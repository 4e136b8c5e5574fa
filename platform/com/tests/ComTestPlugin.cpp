// A plug-in library built for the component runtime's tests only: it serves
// two classes and registers them through the usual entry points.
#include "platform/com/ComServer.h"
#include "platform/com/DispatchObject.h"

#include <cctype>

namespace {

using namespace pel::com;

class clsEcho : public DispatchObject {
public:
    clsEcho()
    {
        addMethod(
            "Lower",
            [](CallArgs& a) {
                std::string s = a[0].toString();
                for (char& c : s)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                a[0] = s;
                return Variant(true);
            },
            1, 1);
        addMethod(
            "Add", [](CallArgs& a) { return Variant(a[0].toLong() + a[1].toLong()); }, 2, 2);
        addProperty(
            "Text", [this] { return Variant(text_); }, [this](const Variant& v) { text_ = v.toString(); });
        addMethod("Update", [this](CallArgs&) {
            raiseEvent("SiteinfoUpdated");
            return Variant();
        });
        addMethod("Fail", [](CallArgs&) -> Variant { throw ComError(errc::ObjectErrorBase + 1, "Echo failed"); });
        addEvent("SiteinfoUpdated");
    }

private:
    std::string text_;
};

class clsBroken : public DispatchObject {
public:
    clsBroken() { throw ComError(errc::ObjectErrorBase + 2, "Cannot start"); }
};

} // namespace

PEL_COM_SERVER(PEL_COM_CLASS("PelComTest.clsEcho", clsEcho), PEL_COM_CLASS("PelComTest.clsBroken", clsBroken))
