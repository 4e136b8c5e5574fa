#pragma once

#include "platform/com/DispatchObject.h"

namespace pel::folderviewer {

class frmOmnisee;

// "Omnisee.clsOmnisee": shows one of the shell's special folders.
//
//   Show(nType, sLangPack, sSecID)  with a special-folder number, the host's
//                   language texts and the plug-in access code: translates the
//                   viewer window, shows that folder in it and shows it without
//                   waiting (a second Show browses the same window); nothing at
//                   all when the code is not the access code
//   MakeTopMost(handle), MakeNormal(handle)
//                   put that window into, or out of, the topmost layer
//   VersionStr      "1.3.000"
class clsOmnisee : public com::DispatchObject {
public:
    clsOmnisee();

    void Show(const com::Variant& nType, const com::Variant& sLangPack, const com::Variant& sSecID);
};

// The library's viewer window, when it is open.
frmOmnisee* ViewerWindow();

} // namespace pel::folderviewer
