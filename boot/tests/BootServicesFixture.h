/*
 * Starts a quiet remote peer on a pseudo-terminal mapped to COM1, then builds a serial link and
 * boot services on it and starts the link. Console output from both goes into one process-wide
 * string. Tests place and inspect files under the temporary root with Host, Put, Read and Exists,
 * and read what the remote was shown with DisplayedTexts.
 */
#pragma once
// A boot session's services on a temporary root, with its link running against the remote
// test peer on a pseudo-terminal, and the console captured.
#include "boot/cBootServices.h"

#include "platform/os/Handles.h"
#include "platform/serial/SerialPortMap.h"
#include "platform/os/tests/TempRoot.h"
#include "remote/link/SystemMessages.h"
#include "tests/remote_peer/cRemotePeer.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>

class BootServicesTest : public ::testing::Test {
 public:
  BootServicesTest() {
    Console().clear();
    REMOTE_PEER_OPTIONS options;
    // An hour between heartbeats keeps the peer from sending more of them during a test.
    options.heartbeatMs = 3600000;
    peer = std::make_unique<cRemotePeer>(options);
    SetSerialPortDevice("COM1:", peer->DevicePath().c_str());
    peer->Start();
    link = std::make_unique<boot::cSerialLink>(PELLORAN_COM1, recordsArrived, Capture);
    services = std::make_unique<boot::cBootServices>(link.get(), Capture);
    // Started after the services are built; its result is not checked here.
    link->Start(nullptr);
  }
  ~BootServicesTest() override {
    // The services hold the raw link pointer, so they go first, then the link, then the peer whose
    // line the link uses.
    services.reset();
    link.reset();
    peer.reset();
    SetSerialPortDevice("COM1:", nullptr);
    OsCloseHandle(recordsArrived);
  }

  // A function-local static shared by every fixture instance, which is why the constructor clears
  // it.
  static std::string& Console() {
    static std::string console;
    return console;
  }
  static std::mutex& ConsoleLock() {
    static std::mutex lock;
    return lock;
  }
  static void Capture(const char* text) {
    std::lock_guard<std::mutex> guard(ConsoleLock());
    Console() += text;
  }
  static std::string Captured() {
    std::lock_guard<std::mutex> guard(ConsoleLock());
    return Console();
  }

  std::string Host(const std::string& path) const { return root.Path() + "/" + path; }
  void Put(const std::string& path, const std::string& text) { root.Put(path, text); }
  std::string Read(const std::string& path) const { return root.Read(path); }
  bool Exists(const std::string& path) const { return std::filesystem::exists(Host(path)); }

  // The texts the remote was sent (display-text messages), joined, once count arrived.
  std::string DisplayedTexts(u32 count) {
    // Waits at most 5 s for count display texts; on timeout it goes on with whatever arrived.
    peer->WaitUntil([&] { return peer->SystemMessageCount(CSYS_DISPLAY_TEXT) >= count; }, 5000);
    std::string texts;
    for (const std::vector<u8>& record : peer->Records()) {
      // A system-message record has kind 5 at byte 0, its id at byte 2 and its data from byte 6;
      // shorter records are skipped.
      if (record.size() >= 6 && record[0] == 5 && record[2] == CSYS_DISPLAY_TEXT) {
        texts.append(record.begin() + 6, record.end());
      }
    }
    return texts;
  }

  TempRoot root;
  void* recordsArrived = OsCreateEvent(false, false);
  std::unique_ptr<cRemotePeer> peer;
  std::unique_ptr<boot::cSerialLink> link;
  std::unique_ptr<boot::cBootServices> services;
};
