#pragma once

// What the plug-ins share beyond their windows.

#include "platform/com/Variant.h"

#include <string>
#include <vector>

class QWidget;

namespace pel::plugins {

// Whether `secId` is the installation's plug-in access code (exactly, letter
// case included).
bool isAccessCode(const com::Variant& secId);

// The language texts handed over by the host: the elements of a string array
// (an array without elements, or no array, gives none).
std::vector<std::string> langTexts(const com::Variant& langPack);

// A library's version as callers read it: major, ".", minor, ".", revision
// written with at least three digits ("1.3.000").
std::string versionText(int major, int minor, int revision);

// Centres `window` on the screen (errors, such as no screen, are ignored).
void CenterForm(QWidget* window);

// Shows `window` without an owner and without waiting, in front.
void showModeless(QWidget* window);

} // namespace pel::plugins
