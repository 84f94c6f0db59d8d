#pragma once
// Modules are built with hidden symbols; what the loader and the parameter tables look
// up is marked with this.
#define PLUGIN_EXPORT __attribute__((visibility("default")))
