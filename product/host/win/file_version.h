#pragma once
#include "host/host_version.h"

// The file version of the process's executable, joined; 0 on any failure.
HostVersion detectHostVersion();
