#pragma once

#include <string>

namespace pel::siteman {

// The self-keyed scrambler that keeps the master password in the settings file.
//
// Scrambled form of a text t of n characters (character codes 0 to 255, one per
// byte): "[", an 8-character length code, n characters B, n characters A, 0 to 9
// filler characters and "]". With n random digits k1..kn: A[i] = t[i] - ki,
// B[i] = A[n+1-i] + ki; length-code character p (1..8) is 100 + p + the p-th
// decimal digit of n (8 digits, leading zeros); filler codes are 100 to 109.
// The scrambler works on bytes: the caller converts its text to the character
// set of the stored form first (see MasterPassword).
class clsSiteManGeneral {
public:
    // The scrambled form of `text` without its leading and trailing blanks. The
    // key digits are chosen so that every code stays within 0..255.
    static std::string Encrypt_Dynamic(const std::string& text);
    // The plain text (leading and trailing blanks removed) of a scrambled form;
    // the empty text when it is not one.
    static std::string Decrypt_Dynamic(const std::string& scrambled);
};

} // namespace pel::siteman
