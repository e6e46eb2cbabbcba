// The framework's public surface.
#pragma once
#include "CString.h"
#include "Controls.h"
#include "Dialog.h"
#include "PaintDC.h"
#include "WinApp.h"
#include "Wnd.h"
