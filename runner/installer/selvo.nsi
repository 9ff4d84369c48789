; The per-user installer selvo-setup.exe (scripts/package-windows): the program,
; its Qt libraries and plugins, fonts and translations, a Start-menu entry, the
; "selvo:" link scheme and an uninstaller. No administrator rights: everything
; goes under the user's own profile and registry.
;   makensis -DSTAGE=<staged folder> -DOUTFILE=<selvo-setup.exe> -DVERSION=<x.y.z> selvo.nsi
; A 64-bit installer for the 64-bit program (Wine without its 32-bit half runs it too).
Target amd64-unicode
; Drawn at the screen's own scale: at 125 % and 150 % Windows would otherwise
; stretch the 96 DPI pages into blurred ones.
ManifestDPIAware true
!include "MUI2.nsh"
!include "FileFunc.nsh"

!ifndef VERSION
  !define VERSION "0.0.0"
!endif
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\selvo"

Name "selvo"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\selvo"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma

!define MUI_ICON "${STAGE}\selvo.ico"
!define MUI_UNICON "${STAGE}\selvo.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\selvo.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Arabic"
!insertmacro MUI_LANGUAGE "French"
!insertmacro MUI_LANGUAGE "English"

Function .onInit
  SetShellVarContext current
FunctionEnd
Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "selvo"
  SetOutPath "$INSTDIR"
  File /r "${STAGE}\*"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\selvo.lnk" "$INSTDIR\selvo.exe"
  ; The browser's sign-in comes back through "selvo:" links (the program
  ; writes the same keys at each start).
  WriteRegStr HKCU "Software\Classes\selvo" "" "URL:selvo"
  WriteRegStr HKCU "Software\Classes\selvo" "URL Protocol" ""
  WriteRegStr HKCU "Software\Classes\selvo\shell\open\command" "" '"$INSTDIR\selvo.exe" "%1"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "selvo"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "selvo"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\selvo.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; The size the list of installed programs shows, in KB.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; The user's data (its folder, the program's own settings) stays.
Section "Uninstall"
  Delete "$SMPROGRAMS\selvo.lnk"
  DeleteRegKey HKCU "Software\Classes\selvo"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  RMDir /r "$INSTDIR"
SectionEnd
