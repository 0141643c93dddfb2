#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// A small typed store standing in for the host's registry: root key, key
// path, value name, and a string (REG_SZ) or 32-bit number (REG_DWORD).
// It lives in one text file in the format of a registry export:
//
//   [HKEY_CURRENT_USER\Control Panel\Desktop]
//   "ScreenSaveUsePassword"=dword:00000001
//   "Name"="text with \\ and \" escaped"
namespace hostreg {

// The predefined root keys, numbered as the host numbers them (signed 32-bit).
enum RootKey : std::int32_t {
    HKEY_CLASSES_ROOT = std::int32_t(0x80000000u),
    HKEY_CURRENT_USER = std::int32_t(0x80000001u),
    HKEY_LOCAL_MACHINE = std::int32_t(0x80000002u),
    HKEY_USERS = std::int32_t(0x80000003u),
    HKEY_PERFORMANCE_DATA = std::int32_t(0x80000004u),
    HKEY_CURRENT_CONFIG = std::int32_t(0x80000005u),
    HKEY_DYN_DATA = std::int32_t(0x80000006u),
};

enum ValueType : std::uint32_t {
    REG_SZ = 1,
    REG_DWORD = 4,
};

struct Value
{
    ValueType type = REG_SZ;
    QString text;            // REG_SZ
    std::uint32_t number = 0; // REG_DWORD
};

// The file the store lives in.
QString filePath();

// Reads one value; nothing when the key, the value or the file is missing
// or the root key is not a predefined one.
std::optional<Value> query(std::int32_t root, const QString &subKey, const QString &valueName);

// Creates or replaces one value (the file is rewritten atomically).
bool setValue(std::int32_t root, const QString &subKey, const QString &valueName, const Value &value);

// The name of a predefined root key ("HKEY_CURRENT_USER"), empty for others.
QString rootKeyName(std::int32_t root);

} // namespace hostreg
