// The registry stand-in: <root>/Settings.ini, sections named by key path, one
// "name=s:text" or "name=n:number" line per value. Rewritten whole (temporary file, fsync,
// rename) on every change so that a crash never leaves half a file.
#include "platform/os/Settings.h"

#include "platform/os/DriveMap.h"
#include "platform/os/Handles.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdio.h>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace {

struct Value {
  std::string name;
  char kind;  // 's' or 'n'
  std::string text;
};

struct Key {
  std::string path;
  std::vector<Value> values;
};

std::mutex& SettingsLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}

std::string SettingsFile() { return OsGetPlatformRoot() + "/Settings.ini"; }

bool SameName(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

bool ValidText(const std::string& text) { return text.find_first_of("\r\n", 0) == std::string::npos && text.find('\0') == std::string::npos; }

std::vector<Key> Load() {
  std::vector<Key> keys;
  std::ifstream in(SettingsFile());
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
      keys.push_back(Key{line.substr(1, line.size() - 2), {}});
      continue;
    }
    const size_t equals = line.find('=');
    if (keys.empty() || equals == std::string::npos || line.size() < equals + 3 || line[equals + 2] != ':') continue;
    const char kind = line[equals + 1];
    if (kind != 's' && kind != 'n') continue;
    // A value no store could have written (a line break or a zero in it) is damage: it is
    // not read, so it can neither change when written back nor reach a caller.
    if (!ValidText(line.substr(equals + 3))) continue;
    keys.back().values.push_back(Value{line.substr(0, equals), kind, line.substr(equals + 3)});
  }
  return keys;
}

bool Save(const std::vector<Key>& keys) {
  std::ostringstream out;
  for (const Key& key : keys) {
    out << '[' << key.path << "]\n";
    for (const Value& value : key.values) out << value.name << '=' << value.kind << ':' << value.text << '\n';
    out << '\n';
  }
  const std::string text = out.str();
  const std::string file = SettingsFile();
  const std::string temporary = file + ".new";
  const int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (descriptor < 0) {
    OsSetLastError(static_cast<u32>(errno));
    return false;
  }
  const bool written = write(descriptor, text.data(), text.size()) == static_cast<ssize_t>(text.size()) &&
                       fsync(descriptor) == 0;
  const int error = errno;
  close(descriptor);
  if (!written || rename(temporary.c_str(), file.c_str()) != 0) {
    OsSetLastError(static_cast<u32>(written ? errno : error));
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

const Value* Find(const std::vector<Key>& keys, const std::string& keyPath, const std::string& valueName) {
  for (const Key& key : keys) {
    if (!SameName(key.path, keyPath)) continue;
    for (const Value& value : key.values) {
      if (SameName(value.name, valueName)) return &value;
    }
  }
  return nullptr;
}


bool Store(const std::string& keyPath, const std::string& valueName, char kind, const std::string& text,
           bool onlyWhenMissing) {
  if (keyPath.empty() || valueName.empty() || !ValidText(keyPath) || !ValidText(valueName) || !ValidText(text) ||
      keyPath.find(']') != std::string::npos || valueName.find('=') != std::string::npos ||
      valueName.front() == '[') {
    OsSetLastError(EINVAL);
    return false;
  }
  std::lock_guard<std::mutex> guard(SettingsLock());
  std::vector<Key> keys = Load();
  if (onlyWhenMissing && Find(keys, keyPath, valueName) != nullptr) return true;
  Key* target = nullptr;
  for (Key& key : keys) {
    if (SameName(key.path, keyPath)) target = &key;
  }
  if (target == nullptr) {
    keys.push_back(Key{keyPath, {}});
    target = &keys.back();
  }
  for (Value& value : target->values) {
    if (SameName(value.name, valueName)) {
      value.kind = kind;
      value.text = text;
      return Save(keys);
    }
  }
  target->values.push_back(Value{valueName, kind, text});
  return Save(keys);
}

}  // namespace

bool OsSettingsKeyExists(const std::string& keyPath) {
  std::lock_guard<std::mutex> guard(SettingsLock());
  for (const Key& key : Load()) {
    if (SameName(key.path, keyPath)) return true;
  }
  return false;
}

bool OsSettingsGetString(const std::string& keyPath, const std::string& valueName, std::string* value) {
  std::lock_guard<std::mutex> guard(SettingsLock());
  const std::vector<Key> keys = Load();
  const Value* found = Find(keys, keyPath, valueName);
  if (found == nullptr || found->kind != 's') return false;
  *value = found->text;
  return true;
}

bool OsSettingsGetNumber(const std::string& keyPath, const std::string& valueName, u32* value) {
  std::lock_guard<std::mutex> guard(SettingsLock());
  const std::vector<Key> keys = Load();
  const Value* found = Find(keys, keyPath, valueName);
  if (found == nullptr || found->kind != 'n') return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long long number = std::strtoull(found->text.c_str(), &end, 0);
  if (errno != 0 || end == found->text.c_str() || *end != '\0' || number > 0xFFFFFFFFull) return false;
  *value = static_cast<u32>(number);
  return true;
}

bool OsSettingsSetString(const std::string& keyPath, const std::string& valueName, const std::string& value) {
  return Store(keyPath, valueName, 's', value, false);
}

bool OsSettingsSetNumber(const std::string& keyPath, const std::string& valueName, u32 value) {
  return Store(keyPath, valueName, 'n', std::to_string(value), false);
}

bool OsSettingsDefaultString(const std::string& keyPath, const std::string& valueName, const std::string& value) {
  return Store(keyPath, valueName, 's', value, true);
}

bool OsSettingsDefaultNumber(const std::string& keyPath, const std::string& valueName, u32 value) {
  return Store(keyPath, valueName, 'n', std::to_string(value), true);
}

bool OsSettingsDelete(const std::string& keyPath, const std::string& valueName) {
  std::lock_guard<std::mutex> guard(SettingsLock());
  std::vector<Key> keys = Load();
  for (Key& key : keys) {
    if (!SameName(key.path, keyPath)) continue;
    for (auto it = key.values.begin(); it != key.values.end(); ++it) {
      if (SameName(it->name, valueName)) {
        key.values.erase(it);
        return Save(keys);
      }
    }
  }
  return false;
}
