// The community login kept between runs: three texts (user name, password,
// remember-me text), each scrambled with an 8-byte key and stored reversed
// behind its 32-bit little-endian length, after a count of 3.
#pragma once

#include <string>

namespace zorvu {

// Work buffers hold 256 bytes: a field carries at most 255.
constexpr int kLoginFieldMax = 255;

void encode(const char* src, char* dst, int len);
void decode(const char* src, char* dst, int len);
void reverse(const char* src, char* dst, int len);

struct LoginFields {
    std::string userName;  // Latin-1 bytes
    std::string password;
    std::string autoLogin;
};

// The file's bytes for the three fields; each field is taken up to its first
// zero byte and cut to 255 bytes.
std::string PackLogin(const LoginFields& fields);
// Reads the bytes of a login file; a damaged one (count other than 3, a
// length outside 0 to 255, a file that ends early or goes on after the third
// field) gives three empty fields.
LoginFields UnpackLogin(const std::string& bytes);

// Where the file lives: TOLVANE_ZORVU_LOGIN_FILE when set, else
// "/home/user/zorvu_kx2011.dat".
std::string LoginFilePath();
// Whether the texts fit the file: each at most 255 bytes and without a zero
// byte. When not, *why (when given) says which text does not.
bool FitsLoginFile(const LoginFields& fields, std::string* why = nullptr);
// Whether the remember-me text asks for the login to be kept: not empty, not
// "0" and not "false".
bool RememberAsked(const std::string& autoLogin);
// Writes the file owner-only (mode 0600): a new file beside it, flushed to
// disk, then renamed over it, so that a link planted at the path is replaced
// (never followed) and a kill leaves the old file or the new one whole.
// Texts that do not fit are refused (false, with *why) and nothing is
// written; false too when the file cannot be written.
bool WriteLoginFile(const std::string& path, const LoginFields& fields, std::string* why = nullptr);
// The hand-back's save: the login is written only when the remember-me text
// asks for it; otherwise the file is removed, so no login stays behind.
// False (with *why) when a login to keep could not be written.
bool SaveLogin(const std::string& path, const LoginFields& fields, std::string* why = nullptr);
// Reads the file; missing or damaged gives empty fields.
LoginFields ReadLoginFile(const std::string& path);
// Leaves the file empty (replaced as WriteLoginFile does).
void ClearLoginFile(const std::string& path);
// Removes the file (a link at the path is removed, not its target).
void RemoveLoginFile(const std::string& path);

}  // namespace zorvu
