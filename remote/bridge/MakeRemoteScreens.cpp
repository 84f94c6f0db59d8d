// The screens every bridge gets unless it is given a factory.
#include "remote/ui/cRemoteScreens.h"

std::unique_ptr<iRemoteScreens> MakeRemoteScreens(const REMOTE_SCREENS_CONTEXT& context) {
  return std::make_unique<cRemoteScreens>(context);
}
