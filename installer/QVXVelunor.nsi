; The Windows installer: one program for both architectures. It puts the plug-in DLL into the VST2
; folder the user's hosts scan (the 64-bit DLL on a 64-bit Windows, the 32-bit one on request for
; 32-bit hosts, or alone on a 32-bit Windows), the user manual with its pictures and the private
; font beside the manual into the program's own folder, and tells the plug-in where the manual is
; ("ManualPath" under the current user's product key). Its uninstaller takes back exactly that.
;
; Built on Linux by scripts/windows-installer.sh, which passes:
;   VERSION, OUTFILE, DLL64, DLL32, MANUAL (the page), FONT, FONT_LICENCE, PICTURES (an include
;   file with the macros InstallPictures and RemovePictures, one line per picture).
;
; Command line, beside NSIS's own /S (silent) and /D=FOLDER (the program's folder, given last):
;   /VST64=FOLDER   the folder for the 64-bit DLL
;   /VST32=FOLDER   the folder for the 32-bit DLL, which this option also selects on a 64-bit Windows
;   /NOVST64        no 64-bit DLL
; A folder with spaces is given in quotes after the equals sign: /VST32="C:\My Plug-ins".

Unicode true
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include FileFunc.nsh
!include LogicLib.nsh
!include MUI2.nsh
!include Sections.nsh
!include x64.nsh

!define PRODUCT "QVX Velunor"
!define MAKER "Vantorell"
!define DLL64_NAME "QVXVelunor_x64.dll"
!define DLL32_NAME "QVXVelunor.dll"
; The plug-in finds its font by taking the manual's file name (36 characters) off ManualPath.
!define MANUAL_NAME "QVX_Velunor_3.0.0_UserManual_EN.html"
!define PICTURES_FOLDER "QVXVelunor-manual"
!define FONT_NAME "QVXVelunor.qxf"
!define FONT_LICENCE_NAME "QVXVelunor.qxf.copyright"
!define SETTINGS_KEY "SOFTWARE\${MAKER}\QVXVELUNOR300"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\QVXVelunor"
!define UNINSTALLER "Uninstall ${PRODUCT}.exe"

!include "${PICTURES}"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
BrandingText "${PRODUCT} ${VERSION}"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "CompanyName" "${MAKER}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} installer"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "${MAKER}"

Var Vst64Folder
Var Vst32Folder
; The outermost folder on the way to each VST2 folder and to the program's folder that this
; installation makes (empty when the folder was there), so that its uninstaller removes those
; folders again, each if it is empty, and no folder it did not make.
Var Vst64FolderMade
Var Vst32FolderMade
Var InstallFolderMade

!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_NODESC

!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE ComponentsLeave
!insertmacro MUI_PAGE_COMPONENTS

!define MUI_PAGE_CUSTOMFUNCTION_PRE Vst64PagePre
!define MUI_PAGE_HEADER_TEXT "VST2 folder for 64-bit hosts"
!define MUI_PAGE_HEADER_SUBTEXT "Where your 64-bit hosts look for VST2 plug-ins."
!define MUI_DIRECTORYPAGE_TEXT_TOP "${DLL64_NAME} goes into this folder. Choose the VST2 plug-in folder your 64-bit hosts scan (their plug-in settings name it); the folder a host registered is proposed when there is one."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "VST2 folder for 64-bit hosts"
!define MUI_DIRECTORYPAGE_VARIABLE $Vst64Folder
!insertmacro MUI_PAGE_DIRECTORY

!define MUI_PAGE_CUSTOMFUNCTION_PRE Vst32PagePre
!define MUI_PAGE_HEADER_TEXT "VST2 folder for 32-bit hosts"
!define MUI_PAGE_HEADER_SUBTEXT "Where your 32-bit hosts look for VST2 plug-ins."
!define MUI_DIRECTORYPAGE_TEXT_TOP "${DLL32_NAME} goes into this folder. Choose the VST2 plug-in folder your 32-bit hosts scan (their plug-in settings name it); the folder a host registered is proposed when there is one."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "VST2 folder for 32-bit hosts"
!define MUI_DIRECTORYPAGE_VARIABLE $Vst32Folder
!insertmacro MUI_PAGE_DIRECTORY

!define MUI_PAGE_HEADER_TEXT "Folder for the user manual"
!define MUI_PAGE_HEADER_SUBTEXT "The plug-in's manual button opens the manual from here."
!define MUI_DIRECTORYPAGE_TEXT_TOP "The user manual, its pictures, the font the plug-in draws the track label in, and the uninstaller go into this folder."
!insertmacro MUI_PAGE_DIRECTORY

!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; MADE: the outermost of FOLDER and its parents that does not exist yet, or nothing.
!macro OutermostFolderToMake FOLDER MADE
  StrCpy ${MADE} ""
  StrCpy $0 "${FOLDER}"
  ${DoWhile} $0 != ""
    ${If} ${FileExists} "$0\*.*"
      ${Break}
    ${EndIf}
    StrCpy ${MADE} $0
    ${GetParent} $0 $0
  ${Loop}
!macroend

; FOLDER, then its parents up to MADE, each removed if it is empty; nothing when MADE is empty.
!macro RemoveFoldersUpTo FOLDER MADE
  ${If} ${MADE} != ""
    StrCpy $0 "${FOLDER}"
    ${DoWhile} $0 != ""
      RMDir "$0"
      ${If} $0 == ${MADE}
        ${Break}
      ${EndIf}
      ${GetParent} $0 $0
    ${Loop}
  ${EndIf}
!macroend

; Before anything is copied, an earlier installation is taken away by its own uninstaller, so that
; a plug-in left in a folder this installation no longer uses cannot be forgotten.
Section "-Earlier installation"
  ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ReadRegStr $3 HKLM "${UNINSTALL_KEY}" "InstallFolderMade"
  ${If} $2 != ""
  ${AndIf} ${FileExists} "$2\${UNINSTALLER}"
    ; _?= runs it where it is and waits for it; so it cannot remove itself and its folder.
    ExecWait '"$2\${UNINSTALLER}" /S _?=$2'
    Delete "$2\${UNINSTALLER}"
    !insertmacro RemoveFoldersUpTo $2 $3
  ${EndIf}
SectionEnd

Section "Plug-in for 64-bit hosts (${DLL64_NAME})" SecVst64
  !insertmacro OutermostFolderToMake $Vst64Folder $Vst64FolderMade
  SetOutPath "$Vst64Folder"
  File "/oname=${DLL64_NAME}" "${DLL64}"
SectionEnd

Section "Plug-in for 32-bit hosts (${DLL32_NAME})" SecVst32
  !insertmacro OutermostFolderToMake $Vst32Folder $Vst32FolderMade
  SetOutPath "$Vst32Folder"
  File "/oname=${DLL32_NAME}" "${DLL32}"
SectionEnd

Section "-Manual, font and uninstaller"
  !insertmacro OutermostFolderToMake $INSTDIR $InstallFolderMade
  SetOutPath "$INSTDIR"
  File "/oname=${MANUAL_NAME}" "${MANUAL}"
  File "/oname=${FONT_NAME}" "${FONT}"
  File "/oname=${FONT_LICENCE_NAME}" "${FONT_LICENCE}"
  SetOutPath "$INSTDIR\${PICTURES_FOLDER}"
  !insertmacro InstallPictures
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  ; The plug-in reads it for the user who runs the installer.
  WriteRegStr HKCU "${SETTINGS_KEY}" "ManualPath" "$INSTDIR\${MANUAL_NAME}"

  ; What the uninstaller takes back, and the entry of Windows' list of installed programs.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT} ${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${MAKER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallFolderMade" "$InstallFolderMade"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\${UNINSTALLER}"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\${UNINSTALLER}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${If} ${SectionIsSelected} ${SecVst64}
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Vst64Folder" "$Vst64Folder"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Vst64FolderMade" "$Vst64FolderMade"
  ${EndIf}
  ${If} ${SectionIsSelected} ${SecVst32}
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Vst32Folder" "$Vst32Folder"
    WriteRegStr HKLM "${UNINSTALL_KEY}" "Vst32FolderMade" "$Vst32FolderMade"
  ${EndIf}
  ; In KB: this folder and the DLLs.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  ${If} ${SectionIsSelected} ${SecVst64}
    SectionGetSize ${SecVst64} $1
    IntOp $0 $0 + $1
  ${EndIf}
  ${If} ${SectionIsSelected} ${SecVst32}
    SectionGetSize ${SecVst32} $1
    IntOp $0 $0 + $1
  ${EndIf}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; A registry view that shows the 64-bit programs' keys on a 64-bit Windows, for the installer and
; the uninstaller alike.
!macro UseNativeRegistryView
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
!macroend

; The VST2 folder a host registered in one registry view (32 or 64), else DEFAULT.
!macro RegisteredVstFolder VIEW RESULT DEFAULT
  SetRegView ${VIEW}
  ReadRegStr ${RESULT} HKLM "SOFTWARE\VST" "VSTPluginsPath"
  ${If} ${RESULT} == ""
    StrCpy ${RESULT} "${DEFAULT}"
  ${EndIf}
!macroend

Function .onInit
  ${If} ${RunningX64}
    !insertmacro RegisteredVstFolder 64 $Vst64Folder "$COMMONFILES64\VST2"
    !insertmacro RegisteredVstFolder 32 $Vst32Folder "$COMMONFILES32\VST2"
    StrCpy $INSTDIR "$PROGRAMFILES64\${MAKER}\${PRODUCT}"
    !insertmacro UnselectSection ${SecVst32}
  ${Else}
    ; A 32-bit Windows runs 32-bit hosts only.
    !insertmacro RegisteredVstFolder 32 $Vst32Folder "$COMMONFILES32\VST2"
    StrCpy $INSTDIR "$PROGRAMFILES32\${MAKER}\${PRODUCT}"
    !insertmacro RemoveSection ${SecVst64}
    !insertmacro SetSectionFlag ${SecVst32} ${SF_RO}
  ${EndIf}
  !insertmacro UseNativeRegistryView

  ; An earlier installation's folders are proposed again.
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
    StrCpy $INSTDIR $0
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "Vst64Folder"
    ${If} $0 != ""
      StrCpy $Vst64Folder $0
    ${EndIf}
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "Vst32Folder"
    ${If} $0 != ""
    ${AndIf} ${RunningX64}
      StrCpy $Vst32Folder $0
      !insertmacro SelectSection ${SecVst32}
    ${EndIf}
  ${EndIf}

  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/VST64=" $0
  ${IfNot} ${Errors}
    StrCpy $Vst64Folder $0
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/VST32=" $0
  ${IfNot} ${Errors}
    StrCpy $Vst32Folder $0
    !insertmacro SelectSection ${SecVst32}
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/NOVST64" $0
  ${IfNot} ${Errors}
    !insertmacro UnselectSection ${SecVst64}
  ${EndIf}
FunctionEnd

Function ComponentsLeave
  ${IfNot} ${SectionIsSelected} ${SecVst64}
  ${AndIfNot} ${SectionIsSelected} ${SecVst32}
    MessageBox MB_OK|MB_ICONEXCLAMATION "Choose at least one of the two plug-ins."
    Abort
  ${EndIf}
FunctionEnd

Function Vst64PagePre
  ${IfNot} ${SectionIsSelected} ${SecVst64}
    Abort
  ${EndIf}
FunctionEnd

Function Vst32PagePre
  ${IfNot} ${SectionIsSelected} ${SecVst32}
    Abort
  ${EndIf}
FunctionEnd

Function un.onInit
  !insertmacro UseNativeRegistryView
FunctionEnd

Section "Uninstall"
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "Vst64Folder"
  ${If} $0 != ""
    Delete "$0\${DLL64_NAME}"
  ${EndIf}
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "Vst32Folder"
  ${If} $0 != ""
    Delete "$0\${DLL32_NAME}"
  ${EndIf}
  ; In the reverse of the order they were made in: the 32-bit plug-in's folder may lie inside one
  ; the 64-bit plug-in's section made.
  ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "Vst32Folder"
  ReadRegStr $3 HKLM "${UNINSTALL_KEY}" "Vst32FolderMade"
  !insertmacro RemoveFoldersUpTo $2 $3
  ReadRegStr $2 HKLM "${UNINSTALL_KEY}" "Vst64Folder"
  ReadRegStr $3 HKLM "${UNINSTALL_KEY}" "Vst64FolderMade"
  !insertmacro RemoveFoldersUpTo $2 $3

  !insertmacro RemovePictures
  RMDir "$INSTDIR\${PICTURES_FOLDER}"
  Delete "$INSTDIR\${MANUAL_NAME}"
  Delete "$INSTDIR\${FONT_NAME}"
  Delete "$INSTDIR\${FONT_LICENCE_NAME}"
  Delete "$INSTDIR\${UNINSTALLER}"
  ReadRegStr $3 HKLM "${UNINSTALL_KEY}" "InstallFolderMade"
  !insertmacro RemoveFoldersUpTo $INSTDIR $3

  ; Only a ManualPath that names this installation is ours to take back; the meters' calibration
  ; and the rest of the plug-in's settings stay.
  ReadRegStr $0 HKCU "${SETTINGS_KEY}" "ManualPath"
  ${If} $0 == "$INSTDIR\${MANUAL_NAME}"
    DeleteRegValue HKCU "${SETTINGS_KEY}" "ManualPath"
    DeleteRegKey /ifempty HKCU "${SETTINGS_KEY}"
    DeleteRegKey /ifempty HKCU "SOFTWARE\${MAKER}"
  ${EndIf}

  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
