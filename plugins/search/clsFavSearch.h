#pragma once

#include "platform/com/DispatchObject.h"

namespace pel::search {

// "pelFavSearch.clsFavSearch": opens the quick search window.
//
//   Show(sLangPack, sSecID)  with the host's language texts (array of strings)
//                            and the plug-in access code: translates, centres
//                            and shows the search window without waiting;
//                            nothing at all when the code is not the access code
//   Init                     sets the object's initialised flag
//   VersionStr               "1.3.000"
//   UnloadMainForm           closes the search window
class clsFavSearch : public com::DispatchObject {
public:
    clsFavSearch();

    void Show(const com::Variant& sLangPack, const com::Variant& sSecID);
    void Init() { initialised_ = true; }
    void UnloadMainForm();

private:
    bool initialised_ = false;
};

} // namespace pel::search
