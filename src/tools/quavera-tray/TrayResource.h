// Resource and control identifiers of the companion.
#pragma once

#define IDC_STATIC (-1)
#define IDI_TRAY 1
#define IDD_LISTENBRAINZ_SIGN_IN 200

#define IDC_LB_TOKEN 1001
#define IDC_LB_BASE 1002
#define IDC_LB_STATUS 1003
