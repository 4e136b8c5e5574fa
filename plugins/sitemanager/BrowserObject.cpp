#include "plugins/sitemanager/BrowserObject.h"

namespace pel::siteman {

BrowserObject::BrowserObject(platform::BrowserPtr browser)
    : browser_(std::move(browser))
{
    addProperty("HWND", [this] { return com::Variant(static_cast<int32_t>(browser_->hwnd())); });
    addProperty("LocationURL", [this] { return com::Variant(browser_->locationUrl()); });
    addProperty("LocationName", [this] { return com::Variant(browser_->locationName()); });
    addProperty("ReadyState", [this] { return com::Variant(static_cast<int32_t>(browser_->readyState())); });
}

com::Variant BrowserObject::wrap(platform::BrowserPtr browser)
{
    if (!browser)
        return com::Variant::nothing();
    return com::Variant(com::makeRef<BrowserObject>(std::move(browser)));
}

platform::BrowserPtr BrowserObject::from(const com::Variant& value)
{
    if (!value.isObject())
        return nullptr;
    const com::Ref<BrowserObject> object = value.toObject().as<BrowserObject>();
    return object ? object->browser() : nullptr;
}

} // namespace pel::siteman
