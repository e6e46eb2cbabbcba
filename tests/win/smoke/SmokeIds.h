// Names shared by the smoke program and its test.
#pragma once
#define IDS_SMOKE_TITLE 1
#define SMOKE_WINDOW_CLASS "QcSmokeWindowClass"
#define SMOKE_WINDOW_TITLE "Wine Smoke Window"
