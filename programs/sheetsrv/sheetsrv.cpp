// The sheet program: shows tables inside the popups' windows.
#include "programs/helper_server.h"
#include "programs/sheetsrv/sheet.h"

namespace marquent::sheetsrv {
namespace {

using CSheetServerWnd = CHelperServerWnd<Sheet, SHEETREQ, kSheetProgram>;
CHelperApp<CSheetServerWnd, kSheetProgram> theApp;

}  // namespace
}  // namespace marquent::sheetsrv
