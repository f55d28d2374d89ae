// The settings controller: the one object the QML settings screens see.
//
// Properties, signals and invokables are grouped by subsystem. Pass-through
// properties ask the service bridge on every read and notify on the service's
// confirmation; cached properties keep a member, write their configuration key
// through and notify at once.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include "Multileton.h"
#include "hmi/AppControl.h"
#include "hmi/ListModel.h"
#include "services/app_common.h"
#include "services/zel_net.h"

// Forward declarations are enough for these types because this header names them only through
// pointers, which keeps their headers out of the files that include this one. Code that
// dereferences or deletes such a pointer still needs the full definition, since deleting an
// incomplete type can skip its destructor.
class CSettingLib;
class CSettingWifiCtrl;
class QThread;
struct _io_conf_inst_t;
struct app_net_response_data;

// The byte type of the line test's address argument.
typedef unsigned char uint8;

// Sits between the QML screens and the services. Screens read properties and call invokables,
// while services and the Wi-Fi worker report back through the public slots. The change signals
// then make bound QML expressions read again. Many requests return nothing, so their answer has to
// be awaited as a signal. CAppControl must stay the first base: moc requires the base derived from
// QObject to come before the others.
class CSettingCtrl : public CAppControl, public CMultileton<CSettingCtrl>
{
    Q_OBJECT

    // ---- Audio ------------------------------------------------------------
    Q_PROPERTY(int iBalance READ getBalance WRITE setBalance NOTIFY balanceChanged)
    Q_PROPERTY(int iFader READ getFader WRITE setFader NOTIFY faderChanged)
    Q_PROPERTY(int iEqualizer READ getEqualizer WRITE setEqualizer NOTIFY equalizerChanged)
    Q_PROPERTY(int iBand1 READ getBand1 WRITE setBand1 NOTIFY band1Changed)
    Q_PROPERTY(int iBand2 READ getBand2 WRITE setBand2 NOTIFY band2Changed)
    Q_PROPERTY(int iBand3 READ getBand3 WRITE setBand3 NOTIFY band3Changed)
    Q_PROPERTY(int iBand4 READ getBand4 WRITE setBand4 NOTIFY band4Changed)
    Q_PROPERTY(int iBand5 READ getBand5 WRITE setBand5 NOTIFY band5Changed)
    Q_PROPERTY(bool bSoundBackVisible READ getSoundBack WRITE setSoundBack NOTIFY soundBackChanged)
    Q_PROPERTY(int iAutoVol READ getVolSpeedCompensation WRITE setVolSpeedCompensation NOTIFY
                   volSpeedCompensationChanged)
    Q_PROPERTY(int iSwtONLimit READ getSwtONLimit WRITE setSwtONLimit NOTIFY swtONLimitChanged)
    Q_PROPERTY(int iNAVIVol READ getNAVIVol WRITE setNAVIVol NOTIFY nAVIVolChanged)
    Q_PROPERTY(int iMediaVol READ getMediaVol WRITE setMediaVol NOTIFY mediaVolChanged)
    Q_PROPERTY(int iPhoneVol READ getPhoneVol WRITE setPhoneVol NOTIFY phoneVolChanged)
    Q_PROPERTY(int iAboxVol READ getAboxVol WRITE setAboxVol NOTIFY aboxVolChanged)
    Q_PROPERTY(int iCarplayvrVol READ getCarplayvrVol WRITE setCarplayvrVol NOTIFY carplayvrVolChanged)
    Q_PROPERTY(int iScrTouchVol READ getScrTouchVol WRITE setScrTouchVol NOTIFY scrTouchVolChanged)
    Q_PROPERTY(int iBTAVol READ getBTAVol WRITE setBTAVol NOTIFY btaVolChanged)
    Q_PROPERTY(int iAudiottsVol READ getAudiottsVol WRITE setAudiottsVol NOTIFY audiottsVolChanged)
    Q_PROPERTY(int iEcallVol READ getEcallVol WRITE setEcallVol NOTIFY ecallVolChanged)
    Q_PROPERTY(int iVRVol READ getVRVol WRITE setVRVol NOTIFY vrVolChanged)

    // ---- Vehicle ----------------------------------------------------------
    Q_PROPERTY(int iEasyentry READ getEasyentry WRITE setEasyentry NOTIFY easyentryChanged)
    Q_PROPERTY(int iMemorymode READ getMemorymode WRITE setMemorymode NOTIFY memorymodeChanged)
    Q_PROPERTY(
        int iMirrorAutoFold READ getMirrorAutoFold WRITE setMirrorAutoFold NOTIFY mirrorAutoFoldChanged)
    Q_PROPERTY(
        int iDaytimeRunning READ getDaytimeRunning WRITE setDaytimeRunning NOTIFY daytimeRunningChanged)
    Q_PROPERTY(int iWelcomeLight READ getWelcomeLight WRITE setWelcomeLight NOTIFY welcomeLightChanged)
    Q_PROPERTY(int iFollowMeHomeT READ getFollowMeHomeT WRITE setFollowMeHomeT NOTIFY followMeHomeTChanged)
    Q_PROPERTY(int iDoor READ getDoor WRITE setDoor NOTIFY doorChanged)
    Q_PROPERTY(int iHorn READ getHorn WRITE setHorn NOTIFY hornChanged)
    Q_PROPERTY(int iAutoUnlock READ getAutoUnlock WRITE setAutoUnlock NOTIFY autoUnlockChanged)
    Q_PROPERTY(int iAutoRelock READ getAutoRelock WRITE setAutoRelock NOTIFY autoRelockChanged)
    Q_PROPERTY(int iSpeedAutoLock READ getSpeedAutoLock WRITE setSpeedAutoLock NOTIFY speedAutoLockChanged)
    Q_PROPERTY(int iETG READ getETG WRITE setETG NOTIFY eTGChanged)
    Q_PROPERTY(int iAmbient READ getAmbient WRITE setAmbient NOTIFY ambientChanged)
    Q_PROPERTY(
        int iWirelessChargSwitch READ getWirelessCharg WRITE setWirelessCharg NOTIFY wirelessChargChanged)
    Q_PROPERTY(int iRemoteLockSwitch READ getRemoteLockSwitch NOTIFY remoteLockChanged)
    Q_PROPERTY(int iAccon READ getAcconSwitch NOTIFY seatMemorySwitchChangede)
    Q_PROPERTY(int iBeltup READ getBeltupSwitch NOTIFY seatMemorySwitchChangede)
    Q_PROPERTY(int dspeed READ getSpeed NOTIFY speedChanged)
    Q_PROPERTY(int iBsd READ getBsd WRITE setBsd NOTIFY bsdChanged)
    Q_PROPERTY(int iEba READ getEba WRITE setEba NOTIFY ebaChanged)
    Q_PROPERTY(int icurrBsd READ getcurrBsd NOTIFY currBsdChanged)
    Q_PROPERTY(int icurrEba READ getcurrEba NOTIFY currEbaChanged)
    Q_PROPERTY(int iCurrFcwlevel READ getCurrFcwlevel WRITE setCurrFcwlevel NOTIFY currFcwlevelChanged)
    Q_PROPERTY(int iFCWSwitch READ getFCWSwitch NOTIFY fcwStatusChanged)
    Q_PROPERTY(int iFCW READ getFCW NOTIFY fcwInfoChanged)
    Q_PROPERTY(int iAssistance READ getAssistance WRITE setAssistance NOTIFY assistanceChanged)
    Q_PROPERTY(int iWarningYes READ getWarningYes WRITE setWarningYes NOTIFY warningYesChanged)
    Q_PROPERTY(bool bDriverBackVisible READ getDriverBack WRITE setDriverBack NOTIFY driverBackChanged)
    Q_PROPERTY(int iRemoteLight READ getRemoteLight NOTIFY remoteLightChanged)
    Q_PROPERTY(int iRemoteHorn READ getRemoteHorn NOTIFY remoteHornChanged)
    Q_PROPERTY(int iRemoteEngines READ getRemoteEngines NOTIFY remoteEnginesChanged)
    Q_PROPERTY(int iRemoteAir READ getRemoteAir NOTIFY remoteAirChanged)
    Q_PROPERTY(int iRemoteSeat READ getRemoteSeat NOTIFY remoteSeatChanged)
    Q_PROPERTY(int iRemoteEnginelock READ getRemoteEnginelock NOTIFY remoteEnginelockChanged)
    Q_PROPERTY(int iRemoteDoor READ getRemoteDoor NOTIFY remoteDoorChanged)
    Q_PROPERTY(int iRemoteWindow READ getRemoteWindow NOTIFY remoteWindowChanged)
    Q_PROPERTY(int iRemoteSunRoof READ getRemoteSunRoof NOTIFY remoteSunRoofChanged)
    Q_PROPERTY(int iFault READ getFault NOTIFY faultChanged)
    Q_PROPERTY(int iVehicle READ getVehicle NOTIFY vehicleChanged)

    // ---- Display --------------------------------------------------------
    Q_PROPERTY(int iBrightness READ getBrightness WRITE setBrightness NOTIFY brightnessChanged)
    Q_PROPERTY(int iMHUBrightness READ getMHUBrightness NOTIFY mhuBrightnessChanged)
    Q_PROPERTY(int iDayNightStatus READ getDayNightStatus NOTIFY dayNightStatusChanged)
    Q_PROPERTY(int iIPCBrightness READ getIPCBrightness WRITE setIPCBrightness NOTIFY iPCBrightnessChanged)
    Q_PROPERTY(int iHUDBrightness READ getHUDBrightness WRITE setHUDBrightness NOTIFY hUDBrightnessChanged)
    Q_PROPERTY(int iHUDangle READ getHUDangle NOTIFY hUDangleChanged)
    Q_PROPERTY(int iBackground READ getBackground WRITE setBackground NOTIFY backgroundChanged)
    Q_PROPERTY(bool bDisplayBackVisible READ getDisplayBack WRITE setDisplayBack NOTIFY displayBackChanged)
    Q_PROPERTY(
        int iBriDefaultFlag READ getBriDefaultFlag WRITE setBriDefaultFlag NOTIFY briDefaultFlagChanged)

    // ---- Date and time --------------------------------------------------
    Q_PROPERTY(int iYear READ getCurrentYear WRITE setCurrentYear NOTIFY yearChanged)
    Q_PROPERTY(int iMonth READ getCurrentMonth WRITE setCurrentMonth NOTIFY monthChanged)
    Q_PROPERTY(int iDay READ getCurrentDay WRITE setCurrentDay NOTIFY dayChanged)
    Q_PROPERTY(int iHour READ getCurrentHour WRITE setCurrentHour NOTIFY hourChanged)
    Q_PROPERTY(int iMinute READ getCurrentMinute WRITE setCurrentMinute NOTIFY minuteChanged)
    Q_PROPERTY(int iSecond READ getCurrentSecond WRITE setCurrentSecond NOTIFY secondChanged)
    Q_PROPERTY(int iGpsCaliration READ getGpsCalibration WRITE setGpsCalibration NOTIFY gpsCalibrationChanged)
    Q_PROPERTY(int iAM_PM READ getAMPM WRITE setAMPM NOTIFY ampmChanged)
    Q_PROPERTY(int iHourMode READ getHourMode WRITE setHourMode NOTIFY hourModeChanged)
    Q_PROPERTY(int iHourModeFlag READ getHourModeFlag WRITE setHourModeFlag NOTIFY hourModeFlagChanged)
    Q_PROPERTY(int iIpcTimeState READ getIpcTimeState NOTIFY ipcTimeStateChanged)
    Q_PROPERTY(bool bTimeBackVisible READ getTimeBack WRITE setTimeBack NOTIFY timeBackChanged)
    Q_PROPERTY(
        bool bCalendarBackVisible READ getCalendarBack WRITE setCalendarBack NOTIFY calendarBackChanged)
    Q_PROPERTY(int iMon READ getCurrentMon WRITE setCurrentMon NOTIFY monChanged)
    Q_PROPERTY(int nAlertofDefaultTime READ getAlertofDefaultTime WRITE setAlertofDefaultTime NOTIFY
                   alertofDefaultTimeChanged)
    Q_PROPERTY(QObject* yearListModel READ get_year_ListModel NOTIFY year_ListChanged)
    Q_PROPERTY(QObject* monthListModel READ get_month_ListModel NOTIFY month_ListChanged)
    Q_PROPERTY(QObject* dayListModel READ get_day_ListModel NOTIFY day_ListChanged)
    Q_PROPERTY(QObject* hour12ListModel READ get_hour12_ListModel NOTIFY hour12_ListChanged)
    Q_PROPERTY(QObject* hour24ListModel READ get_hour24_ListModel NOTIFY hour24_ListChanged)
    Q_PROPERTY(QObject* minuteListModel READ get_minute_ListModel NOTIFY minute_ListChanged)

    // ---- Wi-Fi ------------------------------------------------------------
    Q_PROPERTY(
        int iWifiSwitchState READ getWifiSwitchState WRITE setWifiSwitchState NOTIFY wifiSwitchStateChanged)
    Q_PROPERTY(int iWifiTotalCount READ getWifiTotalCount NOTIFY wifiTotalCountChanged)
    Q_PROPERTY(QObject* wifiListModel READ getWifiListModel NOTIFY wifiListChanged)
    Q_PROPERTY(QString handSetSSID READ getHandSetSSID WRITE setHandSetSSID NOTIFY wifiHandSetSSIDChanged)
    Q_PROPERTY(QString handSetAuthType READ getHandSetAuthType WRITE setHandSetAuthType NOTIFY
                   wifiHandSetAuthTypeChanged)
    Q_PROPERTY(
        QString handSetPasswd READ getHandSetPasswd WRITE setHandSetPasswd NOTIFY wifiHandSetPasswdChanged)
    Q_PROPERTY(bool currConnState READ getCurrConnState NOTIFY connStateChanged)
    Q_PROPERTY(QString currConnSSID READ getCurrConnSSID NOTIFY connSSIDChanged)
    Q_PROPERTY(QString currConnBSSID READ getCurrConnBSSID NOTIFY connSSIDChanged)
    Q_PROPERTY(int currConnAuthType READ getCurrConnAuthType NOTIFY connAuthTypeChanged)
    Q_PROPERTY(int currConnSignalLevel READ getCurrConnSignalLevel NOTIFY connSignalLevelChanged)
    Q_PROPERTY(QString reqConnSSID READ getReqConnSSID NOTIFY reqConnSSIDChanged)
    Q_PROPERTY(QString qRenameInput READ getRenameInput WRITE setRenameInput NOTIFY renameInputChanged)
    Q_PROPERTY(int iWifiAPSwitchState READ getWifiAPSwitchState WRITE setWifiAPSwitchState NOTIFY
                   wifiAPSwitchStateChanged)
    Q_PROPERTY(QString sWifiAPSSID READ getWifiAPSSID WRITE setWifiAPSSID NOTIFY wifiAPSSIDChanged)
    Q_PROPERTY(QString sWifiAPPasswd READ getWifiAPPasswd WRITE setWifiAPPasswd NOTIFY wifiAPPasswdChanged)
    Q_PROPERTY(QObject* wifiAPListModel READ getWifiAPListModel NOTIFY wifiAPListChanged)
    Q_PROPERTY(int iWifiAPConnCount READ getWifiAPConnCount NOTIFY wifiAPConnCountChanged)
    Q_PROPERTY(int iMiwen READ getMiwen WRITE setMiwen NOTIFY miwenChanged)
    Q_PROPERTY(QObject* whiteListModel READ getWhiteListModel NOTIFY whiteListChanged)
    Q_PROPERTY(int iWhiteListTotalCount READ getWhiteListTotalCount NOTIFY whiteListTotalCountChanged)
    Q_PROPERTY(int iWhiteListSwiState READ getWhiteListSwiState WRITE setWhiteListSwiState NOTIFY
                   wihteListSwiStateChanged)
    // Power handling: two flags the Wi-Fi screens keep
    Q_PROPERTY(bool iDisconnectwififlag READ getDisconnectwififlag WRITE setDisconnectwififlag NOTIFY
                   DisconnectwififlagChanged)
    Q_PROPERTY(
        bool iwifiswitchflag READ getwifiswitchflag WRITE setwifiswitchflag NOTIFY WifiswitchflagChanged)

    // ---- Telematics -------------------------------------------------------
    Q_PROPERTY(QString currUsage READ getCurrUsage NOTIFY currUsageChanged)
    Q_PROPERTY(QString totalUsage READ getTotalUsage NOTIFY totalUsageChanged)
    Q_PROPERTY(QString emergencyInfo READ getEmergencyInfo NOTIFY emergencyInfoChanged)
    Q_PROPERTY(QString warningUsage READ getWarningUsage WRITE setWarningUsage NOTIFY warningUsageChanged)
    Q_PROPERTY(QString disConnUsage READ getDisConnUsage WRITE setDisConnUsage NOTIFY disconnUsageChanged)
    Q_PROPERTY(int disConnUsageSwitch READ getDisConnUsageSwitch WRITE setDisConnUsageSwitch NOTIFY
                   disconnUsageSwitchChanged)
    Q_PROPERTY(int mobileDataSwitch READ getMobileDataSwitch WRITE setMobileDataSwitch NOTIFY
                   mobileDataSwitchChanged)
    Q_PROPERTY(int iReceive READ getReceive WRITE setReceive NOTIFY receiveChanged)
    Q_PROPERTY(int iTransfer READ getTransfer WRITE setTransfer NOTIFY transferChanged)
    Q_PROPERTY(int iSms READ getSms WRITE setSms NOTIFY smsChanged)
    Q_PROPERTY(int iTboxKeyboard READ getTboxKeyboard WRITE setTboxKeyboard NOTIFY tboxKeyboardChanged)
    Q_PROPERTY(int tBoxVehicleKeybord READ gettBoxVehicleKeybord WRITE settBoxVehicleKeybord NOTIFY
                   tBoxVehicleKeybordChanged)
    Q_PROPERTY(QString sTboxSMSPasswd WRITE setTboxSMSPasswd)
    Q_PROPERTY(int internetDNSSwitch READ getInternetDNSSwitch WRITE setInternetDNSSwitch NOTIFY
                   internetDNSSwitchChanged)
    Q_PROPERTY(QString sDNS READ getsDNS WRITE setsDNS NOTIFY sDNSChanged)

    // ---- Line diagnosis -----------------------------------------------------
    Q_PROPERTY(int iLineFactstat READ getLineFactstat WRITE setLineFactstat NOTIFY lineFactstatChanged)
    Q_PROPERTY(bool lineDiagIphoneActive READ isLineDiagIphoneActive NOTIFY lineDiagIphoneActiveChanged)
    Q_PROPERTY(bool lineDiagAndroidAutoActive READ isLineDiagAndroidAutoActive NOTIFY
                   lineDiagAndroidAutoActiveChanged)
    Q_PROPERTY(int iPic READ getPic WRITE setPic NOTIFY picChanged)
    Q_PROPERTY(int iScreenOutPutQuit WRITE setScreenOutPutQuit)
    Q_PROPERTY(int iDidsGetOutPut WRITE setDidsGetOutPut)

    // ---- System status ----------------------------------------------------
    Q_PROPERTY(int iVehicleResetFlag READ getVehicleResetFlag WRITE setVehicleResetFlag NOTIFY
                   vehicleResetFlagChanged)
    Q_PROPERTY(int iLanguageFlag READ getLanguageFlag WRITE setLanguageFlag NOTIFY languageFlagChanged)
    // Temperatures, read from the platform at every use
    Q_PROPERTY(double dSOCTemperature READ getSOCTemperature NOTIFY socTemperatureChanged)
    Q_PROPERTY(double dMDUTemperature READ getMDUTemperature NOTIFY mduTemperatureChanged)

    // ---- Home and navigation ----------------------------------------------
    Q_PROPERTY(
        bool quickLinkFlick READ getQuickLinkFlick WRITE setQuickLinkFlick NOTIFY quickLinkFlickChanged)
    Q_PROPERTY(
        bool quickLinkMoving READ getQuickLinkMoving WRITE setQuickLinkMoving NOTIFY quickLinkMovingChanged)
    Q_PROPERTY(bool quickLinkDrag READ getQuickLinkDrag WRITE setQuickLinkDrag NOTIFY quickLinkDragChanged)
    Q_PROPERTY(int iFavouritePop READ getFavouritePop WRITE setFavouritePop NOTIFY favouritePopChanged)
    Q_PROPERTY(int iconnectedDevicesFrom READ getconnectedDevicesFrom WRITE setconnectedDevicesFrom NOTIFY
                   connectedDevicesFromChanged)
    Q_PROPERTY(int iNAVISelect READ getNAVISelect WRITE setNAVISelect NOTIFY nAVISelectChanged)
    Q_PROPERTY(int iNaviPOICount READ getNaviPOICount WRITE setNaviPOICount NOTIFY naviPOICountChanged)
    Q_PROPERTY(int iMarkDelFlag READ getMarkDelFlag WRITE setMarkDelFlag NOTIFY markDelFlagChanged)
    Q_PROPERTY(int iSendtoCarFlag READ getSendtoCarFlag WRITE setSendtoCarFlag NOTIFY sendtoCarFlagChanged)
    Q_PROPERTY(QString naviEmptyStr READ getNaviEmptyStr NOTIFY naviPOINameChangeOK)

public:
    // Takes no parent, so nothing deletes the object through Qt's parent chain unless a parent is
    // set later. The in-class initialisers at the end of the class supply the starting values, and
    // pointers start as null until something is assigned to them.
    CSettingCtrl();
    // The raw pointers below have no destructor of their own. Whatever they still own at this
    // point has to be released explicitly, and the Wi-Fi thread must have finished first, because
    // destroying a running QThread aborts the process.
    ~CSettingCtrl() override;

    // ---- Host virtuals and start-up ---------------------------------------
    void doAction(int action) override;
    // The callback is a plain function pointer, so a lambda that captures state cannot be passed.
    // Any context has to travel through the void* argument.
    void startApp(void (*callback)(void*, int)) override;

    Q_INVOKABLE void startSettingApp();
    void registerSoundCallBack();
    void registerCommonCallBack();
    // Of the four registration methods this is the only one marked Q_INVOKABLE, so QML can trigger
    // it by itself. The other three can be called from C++ only.
    Q_INVOKABLE void registerWifiCallBack();
    void registerAppnetCallBack();

    // ---- Settings store ---------------------------------------------------
    void getFileData();
    // Like getFileData, this is neither a slot nor an invokable, so QML cannot start a load of the
    // stored settings through it.
    void getFileDataRun();

    // Both the pointer and the text are const, so these can be neither redirected nor edited at
    // run time. The class only declares them; a single source file has to hold each definition, or
    // code that uses them fails to link.
    static const char* const setting_def_content;
    static const char* const hmi_mini_get_data_content;
    static const char* const net_def_content;

    // ---- Audio --------------------------------------------------------------
    int getBalance();
    // No member of this class holds the balance, and the same goes for the fader, equalizer, band
    // and volume levels. A getter called straight after its setter can therefore still return the
    // old value; wait for the change signal before relying on it.
    void setBalance(int iBalance);
    int getFader();
    void setFader(int iFader);
    int getEqualizer();
    void setEqualizer(int iEq);
    int getBand1();
    void setBand1(int iBand1);
    int getBand2();
    void setBand2(int iBand2);
    int getBand3();
    void setBand3(int iBand3);
    int getBand4();
    void setBand4(int iBand4);
    int getBand5();
    void setBand5(int iBand5);
    bool getSoundBack();
    void setSoundBack(bool bSoundBackVisible);
    int getVolSpeedCompensation();
    // QML knows this value as iAutoVol, and its change signal is volSpeedCompensationChanged.
    // Renaming any of the three means updating the Q_PROPERTY line as well.
    void setVolSpeedCompensation(int iAutoVol);
    int getSwtONLimit();
    void setSwtONLimit(int iSwtONLimit);
    int getNAVIVol();
    void setNAVIVol(int iNAVIVol);
    int getMediaVol();
    void setMediaVol(int iMediaVol);
    int getPhoneVol();
    void setPhoneVol(int iPhoneVol);
    int getAboxVol();
    void setAboxVol(int iAboxVol);
    int getCarplayvrVol();
    void setCarplayvrVol(int iCarplayvrVol);
    int getScrTouchVol();
    void setScrTouchVol(int iScrTouchVol);
    int getBTAVol();
    void setBTAVol(int iBTAVol);
    int getAudiottsVol();
    void setAudiottsVol(int iAudiottsVol);
    int getEcallVol();
    void setEcallVol(int iEcallVol);
    int getVRVol();
    void setVRVol(int iVRVol);

    // Treble, middle and bass are invokables and not properties. A QML binding that calls
    // getTreble() is not refreshed when trebleChanged fires, so a screen has to handle the signal
    // and call the getter again.
    Q_INVOKABLE int getTreble();
    Q_INVOKABLE void setTreble(int iTre);
    Q_INVOKABLE int getMiddle();
    Q_INVOKABLE void setMiddle(int iMiddle);
    Q_INVOKABLE int getBass();
    Q_INVOKABLE void setBass(int iBass);
    // The value comes first and the flag second, whereas setSpevol takes its index first and the
    // value second. All four arguments are int, so swapping them compiles without a warning.
    Q_INVOKABLE void setVRCtrlVol(int iVolValue, int flag);
    Q_INVOKABLE void setSpeedvol(int iSpeedvol);
    Q_INVOKABLE void setSpevol(int index, int iSpevol);
    // The answer depends on an argument, which a Q_PROPERTY cannot express, hence an invokable. It
    // has no change signal of its own either, so screens must ask again after calling setSpevol.
    Q_INVOKABLE int getSpevol(int index);
    Q_INVOKABLE void requestMediaRecovery();

    // ---- Vehicle ------------------------------------------------------------
    int getEasyentry();
    void setEasyentry(int iEasyentry);
    int getMemorymode();
    void setMemorymode(int iMemorymode);
    int getMirrorAutoFold();
    void setMirrorAutoFold(int iMirrorAutoFold);
    int getDaytimeRunning();
    void setDaytimeRunning(int iDaytimeRunning);
    int getWelcomeLight();
    void setWelcomeLight(int iWelcomeLight);
    int getFollowMeHomeT();
    void setFollowMeHomeT(int iFollowMeHomeT);
    int getDoor();
    void setDoor(int iDoor);
    int getHorn();
    void setHorn(int iHorn);
    int getAutoUnlock();
    void setAutoUnlock(int iAutoUnlock);
    int getAutoRelock();
    void setAutoRelock(int iAutoRelock);
    int getSpeedAutoLock();
    void setSpeedAutoLock(int iSpeedAutoLock);
    int getETG();
    void setETG(int iETG);
    int getAmbient();
    void setAmbient(int iAmbient);
    int getWirelessCharg();
    void setWirelessCharg(int iWirelessChargSwitch);
    // Read-only for QML: iRemoteLockSwitch has no WRITE function. New values come in through
    // remoteLockChangedEvent, and remoteLockChanged tells the screens.
    int getRemoteLockSwitch();
    // iAccon and iBeltup share the signal seatMemorySwitchChangede, so one emission refreshes both
    // bindings. Both members must hold their new values before it is emitted, or a screen reads
    // one new and one old value.
    int getAcconSwitch();
    int getBeltupSwitch();
    // An int, although the property is called dspeed. No member caches it, so a binding shows the
    // value of its last read until speedChanged is emitted.
    int getSpeed();

    // Returns nothing despite its name. The two states arrive through slot_seatMemorySwitchEvent
    // and are then read from iAccon and iBeltup.
    Q_INVOKABLE void getseatmemoryswitch();
    // The belt-up value comes first here, while slot_seatMemorySwitchEvent takes accon first.
    // Passing the arguments of one on to the other in the same order would swap the two settings,
    // and the compiler cannot notice because both are int.
    Q_INVOKABLE void setseatmemoryswitch(int ibeltup, int iaccon);
    // A second reader next to getWirelessCharg, which backs the property iWirelessChargSwitch.
    // Being a method call, it does not take part in binding updates, so it suits a one-time query
    // from script code.
    Q_INVOKABLE int getWirelessChargSwitch();
    Q_INVOKABLE void setWirelessChargFlag(int iWirelessChargSwitchFlag);

    int getBsd();
    // Writes iBsd, whereas the separate property icurrBsd is read-only and has its own signal. A
    // screen that binds to one of them is not refreshed by the signal of the other. iEba and
    // icurrEba are split in the same way.
    void setBsd(int iBsd);
    int getEba();
    void setEba(int iEba);
    int getcurrBsd();
    int getcurrEba();
    int getCurrFcwlevel();
    void setCurrFcwlevel(int iCurrFcwlevel);
    // iFCWSwitch follows fcwStatusChanged while iFCW follows fcwInfoChanged, so a change that
    // affects both needs both signals.
    int getFCWSwitch();
    int getFCW();
    int getAssistance();
    void setAssistance(int iAssistance);
    int getWarningYes();
    void setWarningYes(int iWarningYes);
    bool getDriverBack();
    void setDriverBack(bool bDriverBackVisible);

    // Passes status, level and current status in one call, in that order. iFCWSwitch and iFCW have
    // no WRITE function, so QML changes them through this method and not by assignment.
    Q_INVOKABLE void setFcw(int iFCWStatus, int iFCWLevel, int iCurrFCWStatus);
    // The setting argument selects one of several values, and m_clampStatus has room for three.
    // Subscripts 0, 1 and 2 are inside the array; 3 is already past its end.
    Q_INVOKABLE int getClampStatus(int setting);
    Q_INVOKABLE void setClampStatus(int setting, int iClampStatus);

    // This and the ten getters after it back read-only properties. Assigning to one of those
    // properties from QML is an error; changes are requested through setRemote.
    int getRemoteLight();
    int getRemoteHorn();
    int getRemoteEngines();
    int getRemoteAir();
    int getRemoteSeat();
    int getRemoteEnginelock();
    int getRemoteDoor();
    int getRemoteWindow();
    int getRemoteSunRoof();
    int getFault();
    int getVehicle();

    // Returns nothing. The states arrive later as one record in remoteFromGetChangedEvent, so
    // reading the properties on the next line of script can still give the old ones.
    Q_INVOKABLE void getRemote();
    // Two plain ints, so the order matters: iRemoteM first, then iRemoteS. Nothing is returned,
    // and the resulting states are seen through the iRemote properties and their signals.
    Q_INVOKABLE void setRemote(int iRemoteM, int iRemoteS);

    // ---- Display ------------------------------------------------------------
    int getBrightness();
    void setBrightness(int iBrightness);
    int getMHUBrightness();
    int getDayNightStatus();
    int getIPCBrightness();
    void setIPCBrightness(int iIPCBrightness);
    int getHUDBrightness();
    void setHUDBrightness(int iHUDBrightness);
    int getHUDangle();
    int getBackground();
    void setBackground(int iBackground);
    // A bool here, although m_displayBackVisible is an int. Zero converts to false and any other
    // value to true.
    bool getDisplayBack();
    void setDisplayBack(bool bDisplayBackVisible);
    int getBriDefaultFlag();
    void setBriDefaultFlag(int iBriDefaultFlag);

    // Has no return value, so the caller cannot use it as a getter. The number itself is read from
    // iMHUBrightness once mhuBrightnessChanged has been emitted.
    Q_INVOKABLE void getMHUBrightnessOnce();
    // iMHUBrightness has no WRITE function because a change needs more than one number: the
    // day/night state, the brightness and the MHU brightness, in this order.
    Q_INVOKABLE void setMHUBrightness(int iDayNight, int iBrightness, int iMHUBrightness);
    Q_INVOKABLE void setCarMHUBrightness();
    Q_INVOKABLE void setVrMHUBrightness(int info);
    // The angle comes with two further arguments, which a property assignment could not carry, so
    // iHUDangle is read-only and changes go through this call. hudAngleState takes the angle
    // reported back.
    Q_INVOKABLE void setHUDangle(int iHUDangle, int iDel, int iAdd);
    Q_INVOKABLE void setBackgroundForMirrorlink();
    // The three default setters share one pattern: the value first, then the dark state it applies
    // to. Keep that order when adding another, since both arguments are int.
    Q_INVOKABLE void setDefaultBrightness(int iBrightnessValue, int iDarkStatues);
    Q_INVOKABLE void setDefaultIPCBrightness(int iIPCBrightnessValue, int iDarkStatues);
    Q_INVOKABLE void setDefaultHUDBrightness(int iHUDBrightnessValue, int iDarkStatues);

    // ---- Date and time ------------------------------------------------------
    int getCurrentYear();
    // Each part of the date and time has its own setter and its own signal. Setting several parts
    // in turn lets a screen see a mixed date in between, such as a new month with the old day;
    // setCurrentTime takes the parts together.
    void setCurrentYear(int iYear);
    int getCurrentMonth();
    void setCurrentMonth(int iMonth);
    int getCurrentDay();
    void setCurrentDay(int iDay);
    int getCurrentHour();
    void setCurrentHour(int iHour);
    int getCurrentMinute();
    void setCurrentMinute(int iMinute);
    int getCurrentSecond();
    void setCurrentSecond(int iSecond);
    int getGpsCalibration();
    void setGpsCalibration(int iGpsCalibration);
    int getAMPM();
    void setAMPM(int iAMPM);
    int getHourMode();
    void setHourMode(int iHourMode);
    int getHourModeFlag();
    void setHourModeFlag(int iHourModeFlag);
    int getIpcTimeState();
    bool getTimeBack();
    void setTimeBack(bool bTimeBackVisible);
    bool getCalendarBack();
    void setCalendarBack(bool bCalendarBackVisible);
    // iMon is separate from iMonth and notifies through monChanged instead of monthChanged.
    // Emitting one signal leaves bindings on the other property unrefreshed.
    int getCurrentMon();
    void setCurrentMon(int iMon);
    int getAlertofDefaultTime();
    void setAlertofDefaultTime(int nAlertofDefaultTime);
    // Keep the list model getters as READ functions and do not mark them Q_INVOKABLE. QML takes
    // ownership of a parentless QObject returned by an invokable and may garbage-collect it, which
    // would leave the member pointer dangling; a property read does not transfer ownership.
    QObject* get_year_ListModel();
    QObject* get_month_ListModel();
    QObject* get_day_ListModel();
    QObject* get_hour12_ListModel();
    QObject* get_hour24_ListModel();
    QObject* get_minute_ListModel();

    // Goes down to the minute only; there is no seconds argument, unlike setCurrentGPSTime. Code
    // that needs an exact second has to use another way to set it.
    Q_INVOKABLE void setCurrentTime(int Y, int M, int D, int H, int Min);
    // An asynchronous request with no result. currentTimeEvent takes a time record and
    // ipcDateTimeErrorEvent covers the error case, so a screen should be ready for either outcome.
    Q_INVOKABLE void requestIPCDateTime();
    Q_INVOKABLE void setCurrentGPSTime(int Y, int M, int D, int H, int Min, int Sec);
    Q_INVOKABLE void reqGetTimeFromNAVI(int value);
    // Two hour and minute pairs, the current zone first and the zone to set second. For example, a
    // change from +8:00 to +5:30 is passed as 8, 0, 5, 30.
    Q_INVOKABLE void setTimeZoneMin(int czone_h, int czone_m, int setzone_h, int setzone_m);
    Q_INVOKABLE void setZoneIndex(int index);
    Q_INVOKABLE int getZoneIndex();
    Q_INVOKABLE void setZonegoalIndex(int index);
    // Belongs to m_currentgoalZone, which is kept apart from the m_currentZone behind
    // getZoneIndex. Changing one index does not by itself change the other.
    Q_INVOKABLE int getZonegoalIndex();
    // Returns finished text, not numbers, and has no change signal attached. A clock display has
    // to call it again when the time or the hour mode changes.
    Q_INVOKABLE QString homestatebartimechangeset();
    Q_INVOKABLE QString highTimeChange();

    // ---- Wi-Fi ----------------------------------------------------------------
    // Station (switch values 0 = on, 1 = off)
    Q_INVOKABLE int getWifiSwitchState();
    void setWifiSwitchState(int iWifiSwitchState);
    int getWifiTotalCount();
    // The declared type is QObject*, which is all QML needs, while the member is a CListModel*. As
    // with the date lists, this must stay a property read so that QML does not take ownership of
    // the model.
    QObject* getWifiListModel();
    QString getHandSetSSID();
    void setHandSetSSID(QString handSetSSID);
    QString getHandSetAuthType();
    void setHandSetAuthType(QString handSetAuthType);
    QString getHandSetPasswd();
    void setHandSetPasswd(QString handSetPasswd);
    bool getCurrConnState();
    QString getCurrConnSSID();
    // Shares connSSIDChanged with currConnSSID. The signal must also be emitted when only the
    // BSSID changes, as when moving between two access points of the same network name, or screens
    // keep the old address.
    QString getCurrConnBSSID();
    int getCurrConnAuthType();
    int getCurrConnSignalLevel();
    QString getReqConnSSID();
    QString getRenameInput();
    void setRenameInput(QString qRenameInput);
    // Besides getWifiSwitchState there are two more int readers, this one and getWifiSwitchState1.
    // The property iWifiSwitchState uses getWifiSwitchState alone, so the other two are not
    // covered by its change signal.
    Q_INVOKABLE int getWifiSwitchStateBase();
    Q_INVOKABLE int getWifiSwitchState1();
    // Asks for the list and returns at once. Rows reach the screen through slot_wifiListChanged
    // and the wifiListModel property, not through this call.
    Q_INVOKABLE void getWifiList();
    // First half of connecting: it names the target network and its authentication type. The
    // password follows separately in reqConnWifi.
    Q_INVOKABLE void setConnWifiInfo(QString ssid, QString authType);
    // Receives only the password, while reqConnWifiSignal carries SSID, authentication type and
    // password. The first two must therefore be in place from setConnWifiInfo before this is
    // called.
    Q_INVOKABLE void reqConnWifi(QString reqPasswd);
    // Takes no argument, and reqDisConnWifiSignal carries the SSID and BSSID of the current
    // connection. Those two members therefore have to be up to date when this runs.
    Q_INVOKABLE void requestDisConnectWifi();
    // Takes no argument either: the properties handSetSSID, handSetAuthType and handSetPasswd have
    // to be written before the call. Until then the members still hold placeholder text.
    Q_INVOKABLE void requestHandSet();
    // Used by the line test, which has its own m_lineConnSSID and m_lineDiagWifiState, so it does
    // not have to touch the network chosen by the user in m_reqConnSSID.
    Q_INVOKABLE void setLineConnWifiInfo(QString ssid, int lineDiagWifiState);
    // Despite the name it returns nothing. The SSID is read from currConnSSID after
    // connSSIDChanged, and the same holds for getWifiCurrConnBSSID with currConnBSSID.
    Q_INVOKABLE void getWifiCurrConnSSID();
    Q_INVOKABLE void getWifiCurrConnBSSID();
    // Hotspot and white list
    Q_INVOKABLE int getWifiAPSwitchState();
    void setWifiAPSwitchState(int iWifiAPSwitchState);
    Q_INVOKABLE int getWifiAPSwitchStateBase();
    Q_INVOKABLE QString getWifiAPSSID();
    // An SSID can hold at most 32 bytes, while QString counts UTF-16 units. The limit applies to
    // the encoded name: eleven characters of three UTF-8 bytes each make 33 bytes and no longer
    // fit, although the string length is only 11.
    void setWifiAPSSID(QString sWifiAPSSID);
    Q_INVOKABLE QString getWifiAPPasswd();
    void setWifiAPPasswd(QString sWifiAPPasswd);
    QObject* getWifiAPListModel();
    int getWifiAPConnCount();
    int getMiwen();
    void setMiwen(int iMiwen);
    QObject* getWhiteListModel();
    int getWhiteListTotalCount();
    int getWhiteListSwiState();
    void setWhiteListSwiState(int iWhiteListSwiState);
    Q_INVOKABLE void getWifiAPList();
    Q_INVOKABLE void getWhiteList();
    // One entry point for more than one kind of change: reqType selects what happens to the entry
    // with this BSSID. The call returns no result, so the outcome has to be read from the white
    // list properties.
    Q_INVOKABLE void changeWhiteList(QString bssid, int reqType);
    // Power handling (pseudo-sleep and battery-on)
    bool getDisconnectwififlag();
    void setDisconnectwififlag(bool iDisconnectwififlag);
    bool getwifiswitchflag();
    void setwifiswitchflag(bool iwifiswitchflag);
    // disableWifi, recoveryWifi and battOnRecoveryWifi are meant for power transitions.
    // m_wifiConfig and m_wifiAPConfig keep a station value and a hotspot value, so a recovery can
    // tell what each was set to before.
    Q_INVOKABLE void disableWifi();
    Q_INVOKABLE void recoveryWifi();
    Q_INVOKABLE void battOnRecoveryWifi();

    // ---- Telematics -----------------------------------------------------------
    QString getCurrUsage();
    QString getTotalUsage();
    QString getEmergencyInfo();
    QString getWarningUsage();
    // Usage limits travel as text, not as numbers. The initial value is two dashes, so code that
    // converts the text must check whether the conversion succeeded.
    void setWarningUsage(QString value);
    QString getDisConnUsage();
    void setDisConnUsage(QString value);
    int getDisConnUsageSwitch();
    void setDisConnUsageSwitch(int disConnUsageSwitch);
    int getMobileDataSwitch();
    void setMobileDataSwitch(int mobileDataSwitch);
    Q_INVOKABLE void getInternetUsage();
    Q_INVOKABLE void getEmergencyData();
    Q_INVOKABLE int getotalUsageDate();
    // getDisConnSwitch and getMobileSwitch only request a state and return nothing. The values are
    // read with getDisConnUsageSwitch and getMobileDataSwitch, which back the properties.
    Q_INVOKABLE void getDisConnSwitch();
    Q_INVOKABLE void getMobileSwitch();
    int getReceive();
    void setReceive(int iReceive);
    int getTransfer();
    void setTransfer(int iTransfer);
    int getSms();
    void setSms(int iSms);
    int getTboxKeyboard();
    void setTboxKeyboard(int iTboxKeyboard);
    int gettBoxVehicleKeybord();
    void settBoxVehicleKeybord(int tBoxVehicleKeybord);
    // sTboxSMSPasswd is a write-only property: it has no READ function and no change signal, so
    // QML can hand the password over but cannot read it back through this object.
    void setTboxSMSPasswd(QString passwd);
    int getInternetDNSSwitch();
    void setInternetDNSSwitch(int internetDNSSwitch);
    QString getsDNS();
    void setsDNS(QString sDNS);
    // This flag and getServerAccessStatus are plain queries without change notification. A screen
    // should ask for them in its handler for one of the netPasswdCheck signals or
    // netServerAccessError, not bind to them.
    Q_INVOKABLE bool getPasswdOrNetFail();
    Q_INVOKABLE bool getServerAccessStatus();
    // The answer does not come back from this call; internetDNSChanged carries the DNS text as its
    // argument. The property sDNS has its own signal, sDNSChanged.
    Q_INVOKABLE void getInternetDNS();
    Q_INVOKABLE void setInternetDNS(QString internetDNS);

    // ---- Line diagnosis -----------------------------------------------------
    int getLineFactstat();
    void setLineFactstat(int iLineFactstat);
    bool isLineDiagIphoneActive();
    bool isLineDiagAndroidAutoActive();
    // In this family the first argument is the id of the test that is being answered, and it has
    // to match the id of the request. The longer variants add the measured data to the same id and
    // result.
    Q_INVOKABLE void setLineDiagResult(int id, int result);
    Q_INVOKABLE void setLineDiagResultInfo(int id, int result);
    // Here the result is the third argument, after check, while the sibling methods take it
    // second. A call copied from one of them needs its order checked.
    Q_INVOKABLE void setLineDiagDisplayResultInfo(int id, int check, int result);
    Q_INVOKABLE void setLineDiagFactoryResultInfo(int id, int result);
    // The coordinates are integers, so a fractional degree value would lose its decimals: 116.39
    // would arrive as 116. The caller has to scale it beforehand. The width of long also depends
    // on the platform: 32 bits on 32-bit Linux, 64 bits on 64-bit Linux.
    Q_INVOKABLE void setLineDiagLongitudeANDLatitudeResultInfo(int id, int result, long Longitude,
                                                               long Latitude);
    Q_INVOKABLE void setLineDiagLongitudeANDLatitudeResult(int id, int result);
    Q_INVOKABLE void setLineDiagACCELERATIONResultInfo(int id, int result, int acceleration_x,
                                                       int acceleration_y, int acceleration_z);
    // The address is a bare pointer without a length, so caller and callee must agree on the size;
    // a MAC address normally takes 6 bytes. The buffer has to stay valid for the whole call. QML
    // has no way to build such a pointer, so in practice the caller is C++.
    Q_INVOKABLE void setLineDiagCARMACAddressInfo(int id, int result, uint8* address);
    // Unlike the setLineDiag methods this has no id: the first argument is the result and the
    // second the number of satellites.
    Q_INVOKABLE void setNaviSatellite(int result, int count);
    Q_INVOKABLE int getMcuHighTmpStatus();
    // For the host process; not part of the QML interface.
    void ign_pSleepOut();
    // Not a WRITE function: lineDiagIphoneActive is read-only in its Q_PROPERTY, so C++ code can
    // change the state and QML can only watch it. The same split applies to Android Auto below.
    void setLineDiagIphoneActive(bool active);
    void setLineDiagAndroidAutoActive(bool active);
    // Screen output test
    int getPic();
    void setPic(int iPic);
    // Backs a write-only property, so an assignment in QML acts as a command and there is nothing
    // to read back. setDidsGetOutPut works the same way.
    void setScreenOutPutQuit(int iScreenOutPutQuit);
    void setDidsGetOutPut(int iDidsGetOutPut);
    Q_INVOKABLE void setMonitType(bool monitType);
    Q_INVOKABLE void setCANMonitType(bool canmonitType);

    // ---- System status --------------------------------------------------------
    int getVehicleResetFlag();
    void setVehicleResetFlag(int iVehicleResetFlag);
    int getLanguageFlag();
    void setLanguageFlag(int iLanguageFlag);
    Q_INVOKABLE QString getSoftwareVersion();
    Q_INVOKABLE QString getHardwareVersion();
    Q_INVOKABLE QString getKorvanProductID();
    Q_INVOKABLE int getBatteryvalue();
    Q_INVOKABLE int getCarType();
    Q_INVOKABLE void requestMHURecovery();
    Q_INVOKABLE void setSocMcuUpdateFlag(int iSocMcuUpdateFlag);
    Q_INVOKABLE void requesPictureDefault();
    Q_INVOKABLE void setpSleepFlag(int flag);
    Q_INVOKABLE int getpSleepFlag();
    // For the host process; not part of the QML interface.
    void setBTSwitchStatus(bool status);
    // Takes a bool, while m_BTAutoSwitchState is an int that starts at -1. The member can thus
    // tell that no state has been given yet, which a bool could not.
    void setBTAutoSwitchState(bool state);
    // Thermal monitoring. The READ functions are invokable as well: the
    // temperature signals are never emitted, so the screens call them for a
    // fresh reading.
    Q_INVOKABLE double getSOCTemperature();
    Q_INVOKABLE double getMDUTemperature();
    Q_INVOKABLE void setMduhighTmpTime(int MduhighTmpStatus);
    Q_INVOKABLE void setWaringFalse();
    // Not for QML: the SOC temperature as the text stored with a record.
    QString getStringSOCTemperature();

    // ---- Home and navigation ----------------------------------------------------
    bool getQuickLinkFlick();
    void setQuickLinkFlick(bool quickLinkFlick);
    bool getQuickLinkMoving();
    void setQuickLinkMoving(bool quickLinkMoving);
    bool getQuickLinkDrag();
    void setQuickLinkDrag(bool quickLinkDrag);
    int getFavouritePop();
    void setFavouritePop(int iFavouritePop);
    int getconnectedDevicesFrom();
    void setconnectedDevicesFrom(int iconnectedDevicesFrom);
    // Takes a number to select one of the stored positions. m_quickLinkY has three entries, so 0
    // to 2 are the subscripts that stay inside the array.
    Q_INVOKABLE double getQuickLinkY(int number);
    // Has no index, unlike the getter, so the caller cannot choose which entry is affected. As a
    // double it keeps fractional pixel positions.
    Q_INVOKABLE void setQuickLinkY(double dQuickLinkY);
    // The argument is an int although the property quickLinkDrag is a bool. It has the same type
    // as the argument of quickLinkDragDirChanged, which can tell more than two cases apart.
    Q_INVOKABLE void reqQuickLinkDragChange(int quickLinkDrag);
    Q_INVOKABLE void reqHideQuickLink();
    Q_INVOKABLE void reqShowQuickLink();
    Q_INVOKABLE void tellShowQuickLink(int quickLinkState);
    Q_INVOKABLE int getQuickLinkShowState();
    Q_INVOKABLE void setQuickLinkState(int iQuickLinkState);
    Q_INVOKABLE void setBlankScreen(int iBlankState);
    Q_INVOKABLE int getBlankScreen();
    // Concerns m_pUsmTimer with its 4000 ms interval. Starting a QTimer that is already active
    // begins the interval again, so repeated calls push the timeout back and do not add a second
    // one.
    Q_INVOKABLE void userManualTimerstart();
    Q_INVOKABLE void userManualTimerstop();

    int getNAVISelect();
    void setNAVISelect(int iNAVISelect);
    int getNaviPOICount();
    void setNaviPOICount(int iNaviPOICount);
    int getMarkDelFlag();
    void setMarkDelFlag(int iMarkDelFlag);
    int getSendtoCarFlag();
    void setSendtoCarFlag(int iSendtoCarFlag);
    // Its change signal is naviPOINameChangeOK. getNaviPOI is a method and triggers no binding
    // updates, but a QML expression that reads naviEmptyStr next to getNaviPOI(n) is evaluated
    // again whenever that signal fires, which refreshes the name.
    QString getNaviEmptyStr();
    Q_INVOKABLE int getNaviSelectNumber(int iNumber);
    // Sets the favourite number that belongs to a position: the position comes first, the
    // favourite second. getNaviSelectNumber takes the position alone.
    Q_INVOKABLE void setNaviSelectNumber(int iNumber, int favoriteNumber);
    Q_INVOKABLE void setNaviPOI(int iNumber, QString sNaviPOI);
    Q_INVOKABLE QString getNaviPOI(int iNumber);
    // Separate from setNaviPOI, so a caller can first store several names and then announce them
    // together. Call it after the names are in place, because bindings read them as soon as
    // naviPOINameChangeOK is emitted.
    Q_INVOKABLE void setNaviPOINameChangeOK();
    Q_INVOKABLE void setNaviUpdateSuccess();
    Q_INVOKABLE void setNaviAppReady(int iNaviAppReady);
    Q_INVOKABLE int getNaviAppReady();
    Q_INVOKABLE void setNaviInfoStatus(int inaviInfostatus);
    Q_INVOKABLE int getNaviInfoStatus();

public slots:
    // ---- Audio --------------------------------------------------------------
    void slot_appsound_processResult(int eventid, int result);
    void audioResetEvent(int audio_reset_value);
    void radioResetEvent(int radio_reset_value);

    // ---- Vehicle ------------------------------------------------------------
    void canState(int eventid);
    // Argument order is accon, then beltup, the reverse of setseatmemoryswitch. Check the order
    // whenever the two are connected or called from each other.
    void slot_seatMemorySwitchEvent(int accon, int beltup);
    void remoteLockChangedEvent(int rlcSts);
    void wirelessChargEvent(int wlcSts);
    void ebaStatusEvent(int eba);
    void fcwStatusEvent(int iFcw);
    void fcwLevelEvent(int iFcwlevel);
    // The record is passed by value, so a queued call carries its own copy and the sender may
    // reuse its record at once. The type must be registered with Qt's meta-type system before it
    // can be queued.
    void remoteFromGetChangedEvent(app_comm_remote_setting_sts_info_t statRemote);
    // Only the pointer is passed here. In a queued call Qt copies the pointer and not the record,
    // so the record must stay valid until the slot has run.
    void remoteFromCallBackChangedEvent(hmi_remote_t* CurrRemote);

    // ---- Display ------------------------------------------------------------
    void vehicleBrightnessState(int vehicleBrightnessValue, int vehicleBrightnessChangeFlag);
    // The value comes with a flag about the change, as in the vehicle and HUD variants. Both are
    // int, so keep the value first.
    void ipcBrightnessState(int ipcBrightnessValue, int ipcBrightnessChangeFlag);
    void hudBrightnessState(int hudBrightnessValue, int hudBrightnessChangeFlag);
    void dayNightState(int iDayNightStatus);
    // Receives a step offset, not an absolute brightness, and so does mhuGetBrightnessState.
    void mhuSetBrightnessState(int step_offset);
    void mhuGetBrightnessState(int step_offset);
    void hudAngleState(int hudAngle);
    // Goes with m_pBackgroundTimer and m_backgroundRetryCount. At 200 ms per tick, five attempts
    // take about one second, so raising the number of retries also delays the moment of giving up.
    void getBackgroundSlot();
    void slot_stopbrightnesstimerchanged();

    // ---- Date and time ------------------------------------------------------
    void systimeVent();
    void ipcDateTimeErrorEvent();
    // The time record arrives by pointer and has to remain valid until it has been read, also when
    // the call was queued from another thread.
    void currentTimeEvent(hmi_set_time_t* currTime);

    // ---- Wi-Fi ----------------------------------------------------------------
    void wifiClientStateEvent(int eventid);
    // m_pStationList keeps the latest client list and releases it with free. A list handed over to
    // it must therefore come from malloc or a relative, not from new, and the sender must not free
    // it as well.
    void slot_apListChangedSuccess(station_info_t* apList);
    void slot_apListClear();
    void wifiClientConnEvent(wpa_bss_info_t wifiInfo);
    void wifiClientConnLevelEvent(int level);
    void getConnSSIDSlot();
    void slot_wifiSwitchChanged(int iWifiSwitch);
    // The pointer refers to an array whose length is known only from iCount. Reading beyond iCount
    // entries leaves the array, and with a count of zero the pointer must not be dereferenced.
    void slot_wifiListChanged(int iCount, wpa_bss_info_t* pList);
    void slot_apSwitchChanged(int iAPSwitch);
    // Brings only the number of entries. The client records themselves come through
    // slot_apListChangedSuccess.
    void slot_apListChanged(int iCount);
    void slot_apSSIDChanged(QString sAPSSID);
    void slot_wifiAPPasswdChanged(QString sAPPasswd);
    void wifiClientConnSSIDEvent(QString ssid);
    // Delivers two settings together, the station value first and the hotspot value second. In
    // m_wifiConfig and m_wifiAPConfig they start out different, 0 and 1, so a swapped pair would
    // reverse both.
    void disableWifiFlagEvent(int wifiConfig, int wifiAPConfig);

    // ---- Telematics -----------------------------------------------------------
    void appnetInfoEvent(int eventid, app_net_response_data* data);

    // ---- Line diagnosis -----------------------------------------------------
    void lineDiagVent(int eventID, int iInfo);
    void lineDiagFactOpenEvent();
    void lineDiagFactCloseEvent();
    // The diagnosis record is copied into the call, so it stays readable here even if the sender
    // changes its own afterwards.
    void lineMcuTempCheck(int eventid, app_comm_line_diag_t mcuHighTmp);
    // m_pSleepOutTimer is single shot, so each start leads to one timeout after 2500 ms and it has
    // to be started again for the next wake-up.
    void slot_pSleepOutComp();
    void screenOutPutEvent(int PicID);
    void screenOutPutQuitChangedEvent();
    void didsGetOutPutEvent();

    // ---- System status --------------------------------------------------------
    void socHIghTempSlot();

    // ---- Home and navigation ----------------------------------------------------
    void usmTimer();

signals:
    // ---- Core -------------------------------------------------------------
    void setRegisteCallbackFinish();

    // ---- Audio --------------------------------------------------------------
    void balanceChanged();
    void faderChanged();
    void equalizerChanged();
    void band1Changed();
    void band2Changed();
    void band3Changed();
    void band4Changed();
    void band5Changed();
    void soundBackChanged();
    void volSpeedCompensationChanged();
    void swtONLimitChanged();
    void nAVIVolChanged();
    void mediaVolChanged();
    void phoneVolChanged();
    void aboxVolChanged();
    void carplayvrVolChanged();
    void scrTouchVolChanged();
    void btaVolChanged();
    void audiottsVolChanged();
    void ecallVolChanged();
    void vrVolChanged();
    void trebleChanged();
    void middleChanged();
    void bassChanged();
    void mediaresetReq();
    void audioresetSucess();
    void audioresetFailed();
    void radioresetSucess();
    void radioresetFailed();

    // ---- Vehicle ------------------------------------------------------------
    void easyentryChanged();
    void memorymodeChanged();
    void mirrorAutoFoldChanged();
    void daytimeRunningChanged();
    void welcomeLightChanged();
    void followMeHomeTChanged();
    void doorChanged();
    void hornChanged();
    void autoUnlockChanged();
    void autoRelockChanged();
    void speedAutoLockChanged();
    void eTGChanged();
    void ambientChanged();
    void wirelessChargChanged();
    void remoteLockChanged();
    // The spelling is part of the interface: two Q_PROPERTY lines name this signal, and moc
    // rejects a NOTIFY name it cannot find. Renaming it also means changing the QML handlers,
    // which fail only at run time.
    void seatMemorySwitchChangede();
    void speedChanged();
    void bsdChanged();
    void ebaChanged();
    void currBsdChanged();
    void currEbaChanged();
    void currFcwlevelChanged();
    void fcwStatusChanged();
    void fcwInfoChanged();
    void assistanceChanged();
    void warningYesChanged();
    void driverBackChanged();
    // The four timeout signals are separate from the change signals. None of them is a NOTIFY
    // signal, so a screen has to handle them explicitly to learn that a request got no answer in
    // time.
    void bsdTimeout();
    void ebaTimeout();
    void fcwStatusTimeout();
    void fcwInfoTimeout();
    void remoteLightChanged();
    void remoteHornChanged();
    void remoteEnginesChanged();
    void remoteAirChanged();
    void remoteSeatChanged();
    void remoteEnginelockChanged();
    void remoteDoorChanged();
    void remoteWindowChanged();
    void remoteSunRoofChanged();
    void faultChanged();
    void vehicleChanged();

    // ---- Display ------------------------------------------------------------
    void brightnessChanged();
    void mhuBrightnessChanged();
    void dayNightStatusChanged();
    void iPCBrightnessChanged();
    void hUDBrightnessChanged();
    void hUDangleChanged();
    void backgroundChanged();
    void displayBackChanged();
    void briDefaultFlagChanged();

    // ---- Date and time ------------------------------------------------------
    void yearChanged();
    void monthChanged();
    void dayChanged();
    void hourChanged();
    void minuteChanged();
    void secondChanged();
    void gpsCalibrationChanged();
    void ampmChanged();
    void hourModeChanged();
    void hourModeFlagChanged();
    void ipcTimeStateChanged();
    void timeBackChanged();
    void calendarBackChanged();
    void monChanged();
    void alertofDefaultTimeChanged();
    void year_ListChanged();
    void month_ListChanged();
    void day_ListChanged();
    void hour12_ListChanged();
    void hour24_ListChanged();
    void minute_ListChanged();
    void timeChanged();
    void ipcDateTimeError();
    void ipcTimeChanged();
    // Carries the full date and time as arguments, so a receiver gets one consistent set and does
    // not have to read six properties that may change in between.
    void diagIpcTimeChanged(int year, int month, int day, int hour, int minute, int secondc);
    void reqGetGPSTime();
    void stopGPSTimer();
    void ipcchanged();
    // The last argument is a result. Check it before using the six date and time fields, because
    // the signal has no other way to report a failed reading.
    void gpsTimeDateChanged(int year, int month, int day, int hour, int min, int second, int result);
    void gpsyeartime();
    void gpsmouthtime();
    void gpsdaytime();
    void gpsthourime();
    void gpstminime();
    void gpstsecime();

    // ---- Wi-Fi ----------------------------------------------------------------
    void wifiSwitchStateChanged(bool switchState);
    void wifiTotalCountChanged();
    void wifiListChanged();
    void wifiHandSetSSIDChanged();
    void wifiHandSetAuthTypeChanged();
    void wifiHandSetPasswdChanged();
    void connStateChanged();
    void connSSIDChanged();
    void connAuthTypeChanged();
    void connSignalLevelChanged();
    void reqConnSSIDChanged();
    void renameInputChanged();
    void wifiAPSwitchStateChanged();
    void wifiAPSSIDChanged();
    void wifiAPPasswdChanged();
    void wifiAPListChanged();
    void wifiAPConnCountChanged();
    void miwenChanged();
    void whiteListChanged();
    void whiteListTotalCountChanged();
    // Spelled this way in the NOTIFY clause of iWhiteListSwiState too. Both places and any QML
    // handler have to be changed together.
    void wihteListSwiStateChanged();
    void wifiSwiChanged(int iWifiSwi);
    void wifiConnectOK();
    void wifiConnectNG();
    void wifiConnectNGByErrorKey();
    void wifiDisConnectOK();
    void wifiDisConnectNG();
    void lineConnSSIDCheckOK();
    void lineConnSSIDCheckNG();
    void reqWifiListChangedOK();
    // From here on many Wi-Fi signals are requests and not reports: a getter-like signal returns
    // nothing and asks the receiver to act. The answer comes back through one of the Wi-Fi slots.
    // If nothing is connected, emitting such a signal has no effect and gives no error.
    void getWifiSwitch();
    void setWifiSwitch(int iWifiSwitch);
    void getWifiListSignal();
    void reqConnWifiSignal(QString reqConnSSID, QString reqConnAuthType, QString reqPasswd);
    void reqDisConnWifiSignal(QString currConnSSID, QString currConnBSSID);
    // The order is SSID, password, authentication type, whereas reqConnWifiSignal has the type
    // before the password. All are QString, so a mixed-up order compiles and sends the password as
    // the type.
    void requestHandSetSingal(QString handSetSSID, QString handSetPasswd, QString handSetAuthType);
    void getCurrConnWifiInfoSingal();
    void getConnWifiLevelSignal();
    void getConnSSID();
    void getConnBSSID();
    void apSwiChanged(int iAPSwitch);
    void sSIDChanged(QString sAPSSID);
    void aPPasswordChanged(QString sAPPasswd);
    void wifiAPSSIDSetFailed();
    void wifiAPPasswdSetFailed();
    void wifiApSSIDorPasswdSuccess();
    void getAPSwitch();
    void setAPSwitch(int iAPSwitch);
    void getAPListSignal(int aPListState);
    void setWifiAPSSIDSingal(QString sWifiAPSSID);
    void getWifiAPSSIDSingal();
    void setWifiAPPasswdSingal(QString sWifiAPPasswd);
    void getWifiAPPasswdSingal();
    void aboxReqConnectWifi();
    void disableWifiSignal();
    void recoveryWifiSignal();
    void DisconnectwififlagChanged();
    void WifiswitchflagChanged();

    // ---- Telematics -----------------------------------------------------------
    void currUsageChanged();
    void totalUsageChanged();
    void emergencyInfoChanged();
    void warningUsageChanged();
    void disconnUsageChanged();
    void disconnUsageSwitchChanged();
    void mobileDataSwitchChanged();
    void mobileDataChanged();
    void autoDisChanged();
    void usageError();
    void receiveChanged();
    void transferChanged();
    void smsChanged();
    void tboxKeyboardChanged();
    void tBoxVehicleKeybordChanged();
    void internetDNSSwitchChanged();
    void sDNSChanged();
    void netPasswdCheckSuccess();
    void netPasswdCheckFailed();
    void netPasswdCheckNetFailed();
    void netServerAccessError();
    void internetDNSChanged(QString qInternetDNS);
    void getInternetDNSSignal();
    void setInternetDNSSignal(QString internetDNS);

    // ---- Line diagnosis -------------------------------------------------------
    void lineDiagReqInfo(int eventID);
    // The signals in this group that carry an app_comm_line_diag_t pass a copy of it along with
    // the event id. They therefore work across threads once the type is registered.
    void lineDiagiphoneactivedInfo(int evenID, app_comm_line_diag_t info);
    void lineDiagandriodactiveInfo(int evenID, app_comm_line_diag_t info);
    void lineDiagReqMACInfo(int eventID, app_comm_line_diag_t info);
    void lineDiagReqDialInfo(int eventID, app_comm_line_diag_t info);
    void lineDiagReqDisplayInfo(int eventID, app_comm_line_diag_t info);
    void lineDiagCarChangedInfo(int eventID, app_comm_line_diag_t info);
    void lineDiagSearchwifiInfo(int eventID, app_comm_line_diag_t info);
    void lineDiagPSWConectWifiInfo(int eventID, app_comm_line_diag_t info);
    void formchanged(int iInfo);
    void lineDiagFactOpen();
    void lineDiagFactClose();
    void lineFactstatChanged();
    void lineDiagIphoneActiveChanged();
    void lineDiagAndroidAutoActiveChanged();
    void mcuHighTmpChange(int state);
    void iMcuHighTmpStatusChanged();
    // The NOTIFY signal of iPic and the only one in its group with the new value as argument. Qt
    // allows at most one argument on a NOTIFY signal, and it has to be the property's value.
    void picChanged(int PicID);
    void screenOutPutQuitChanged();
    void didsGetOutPutChanged();

    // ---- System status --------------------------------------------------------
    void btPowerSettingStateChanged();
    void btAutoSwitchInitStateChanged();
    void vehicleResetFlagChanged();
    void languageFlagChanged();
    void socMcuUpdateFlagChanged();
    void pictureDefaultChanged();
    void resetFactoryFailed();
    void settingAppReady();
    void getBatteryvalueChanged();
    void socTemperatureChanged();
    void mduTemperatureChanged();
    void warningFalse();

    // ---- Home and navigation ----------------------------------------------------
    void quickLinkFlickChanged();
    void quickLinkMovingChanged();
    void quickLinkDragChanged();
    void quickLinkDragDirChanged(int quickLinkDragDir);
    void hideQuickLink();
    void showQuickLink();
    void tellQuickLinkShow();
    void tellQuickLinkHide();
    void quickLinkShow();
    void quickLinkHide();
    void showBlankScreen();
    void hideBlankScreen();
    void favouritePopChanged();
    void connectedDevicesFromChanged();
    void hideusm();
    void quickLinkYChanged();
    void quickLinkStateChanged();
    void nAVISelectChanged();
    void naviPOICountChanged();
    void markDelFlagChanged();
    void sendtoCarFlagChanged();
    void naviPOINameChangeOK();
    void canEnterNaviStart();

protected:
    // Queued calls from the services' and the worker's threads: their
    // arguments are read after the hand-off lock (HandOff.h).
    bool event(QEvent* e) override;

private:
    friend class CSettingPending; // reads what is still pending (SettingPending.h)

    // Qt can queue a call between threads only if it knows how to copy each argument type. Without
    // registration the call is dropped with nothing but a runtime warning, so this has to run
    // before the first record signal is queued.
    void registerRecordTypes();

    // Write-through of one integer key: in the settings file's section
    // "setup", or in the file and section named.
    void storeSetting(const char* key, int value);
    // File, section and key are all const char*, so the compiler does not notice if they are
    // swapped. Keep the order in line with readSetting, or a value is written under one name and
    // looked up under another.
    void storeSetting(const char* file, const char* section, const char* key, int value);
    // One integer key, of the settings file's section "setup" or of the file
    // and section named; `preset` when it is missing.
    int readSetting(const char* key, int preset);
    // A result equal to the preset does not prove that the key exists. Where a missing key must be
    // told apart from a stored value, pass a preset that cannot occur as a setting.
    int readSetting(const char* file, const char* section, const char* key, int preset);

    // ---- Vehicle ------------------------------------------------------------
    // Copies the remote-control permission states (record positions 0..13)
    // into the members and announces all eleven.
    void applyRemoteStates(const int (&states)[APP_COMM_REMOTE_POS_COUNT], const char* where);
    // ---- Wi-Fi ----------------------------------------------------------------
    void clearWifiAPRows();
    void computeUsageValues();
    // The reply is const, so it is only read here. Anything needed after the call has to be copied
    // into the members.
    void updateUsage(const app_net_response_data* data);

    // ---- Home and navigation ----------------------------------------------------
    QString* naviPOISlot(int iNumber);

    // ---- Date and time ------------------------------------------------------
    void setting_get_year_list();
    void setting_get_month_list();
    void setting_get_day_list();
    void setting_get_hour12_list();
    void setting_get_hour24_list();
    void setting_get_minute_list();
    // Takes hour and minute as arguments instead of reading the members, so it can format a time
    // other than the current one, such as one shifted to another zone.
    QString clockText(int hour, int minute);

private:
    // ---- Core and shared ----------------------------------------------------
    CSettingLib* m_settingLib = nullptr;
    // A handle of a type this header does not define. It can be stored and passed on here, but its
    // contents cannot be reached without the full definition.
    _io_conf_inst_t* m_confInst = nullptr;

    // ---- Audio ----------------------------------------------------------------
    bool m_soundBackVisible = false;
    // Subscripts run from 0 to 28. The empty braces set all 29 entries to zero, so an entry read
    // before it was set gives 0 and not a random value.
    int m_speVol[29] = {};

    // ---- Vehicle --------------------------------------------------------------
    int m_wirelessChargSwitch = 1;
    // Eleven states, all starting at 1, are filled from a record with fourteen positions. The
    // order of the members is not the order of the record, so map positions by name and do not
    // count along this line.
    int m_rlight = 1, m_rhorn = 1, m_rengines = 1, m_rair = 1, m_rseat = 1, m_renginelock = 1, m_rdoor = 1,
        m_rfault = 1, m_rvehicle = 1, m_rwindow = 1, m_rsunroof = 1;
    int m_remoteLockSwitch = 0;
    int m_vehicleResetFlag = 0;
    int m_languageFlag = 0;
    int m_assistance = 0;
    // One entry per setting number accepted by getClampStatus and setClampStatus, so adding a
    // fourth setting also means enlarging this array.
    int m_clampStatus[3] = {0, 0, 0};
    int m_warningYes = 0;
    int m_eba = 0;
    int m_fcw = 1;
    int m_currBsd = 1, m_currEba = 1;
    int m_currFcwlevel = 2;
    // Kept next to m_currFcwlevel with the same starting value of 2. They are separate variables,
    // so an update of one leaves the other unchanged.
    int m_fcwlevel = 2;
    bool m_driverBackVisible = false;
    int m_accon = 0, m_beltup = 0;
    int m_carType = 0;

    // ---- Display ------------------------------------------------------------
    int m_dayipcbrightness = 7, m_nightipcbrightness = 7;
    int m_dayhudbrightness = 7, m_nighthudbrightness = 7;
    // Two dimming values, one for dark off and one for dark on. They start at 7 and 4, so before
    // anything is loaded the display is set lower in the dark.
    int m_dimmingVehicleDarkoff = 7, m_dimmingVehicleDarkon = 4;
    int m_mhubrightness = 4;
    int m_background = 0;
    // Stored as int although its accessors use bool; a stored true becomes 1.
    int m_displayBackVisible = 0;
    int m_briDefaultFlag = 0;
    int m_backgroundRetryCount = 0;

    // ---- Date and time ------------------------------------------------------
    int m_ampm = 0;
    int m_hourMode = 1;
    int m_hourModeFlag = 1;
    int m_gpsCalibration = 1;
    int m_ipcTimeState = 0;
    bool m_timeBackVisible = false;
    // Until a real time arrives the clock stands at midnight on 1 January 2018. That is a valid
    // date, so these values alone do not show whether a time has been received.
    int m_currYear = 2018, m_currMonth = 1, m_currDay = 1, m_currHour = 0, m_currMinute = 0, m_currSecond = 0;
    CListModel* m_yearListModel = nullptr;
    CListModel* m_monthListModel = nullptr;
    CListModel* m_dayListModel = nullptr;
    CListModel* m_hour12ListModel = nullptr;
    CListModel* m_hour24ListModel = nullptr;
    CListModel* m_minuteListModel = nullptr;
    bool m_calendarBackVisible = false;
    int m_month = 1;
    int m_minute = 1;
    // Both zone indices start at the same value, so there is no difference between the current and
    // the goal zone until one of them is changed.
    int m_currentZone = 90, m_currentgoalZone = 90;

    // ---- Wi-Fi ----------------------------------------------------------------
    void* m_pListData = nullptr; // 288 bytes
    CListModel* m_wifiListModel = nullptr;
    int m_wifiTotalCount = 0;
    QString m_handSetSSID = QStringLiteral("-");
    QString m_handSetAuthType = QStringLiteral("-");
    // The placeholder is ordinary text, so a request sent before the user entered anything would
    // carry it as the password.
    QString m_handSetPasswd = QStringLiteral("NONE");
    bool m_currConnState = false;
    QString m_currConnSSID, m_currConnBSSID;
    int m_currConnAuthType = 0, m_currConnSignalLevel = 0;
    QString m_reqConnSSID, m_reqConnAuthType;
    QString m_lineConnSSID;
    int m_lineDiagWifiState = 0;
    QString m_renameInput;
    CListModel* m_wifiAPListModel = nullptr;
    // A void pointer carries neither size nor type, so the buffer must be cast before use and
    // released the way it was allocated. Applying delete to a void* is undefined behaviour.
    void* m_wifiAPListData = nullptr; // 288 bytes
    void* m_pStationList = nullptr;   // latest hotspot client list (station_info_t*), released with free
    // Room for 15 client names, subscripts 0 to 14. A client count coming from outside has to be
    // capped at 15 before it is used as a loop limit here.
    QString m_wifiAPNames[15];
    int m_wifiAPConnCount = 0;
    int m_miwen = 0;
    int m_apListState = 0;
    int m_aPSsidOverlengthFlag = 0;
    QString m_aPSsid;
    CListModel* m_whiteListModel = nullptr;
    void* m_pWhiteListData = nullptr; // 274 bytes
    int m_whiteListTotalCount = 0;
    int m_pSleepFlag = 0, m_wifiConfig = 0, m_wifiAPConfig = 1;
    // Counts attempts for the 200 ms timer m_pConnSSIDTimer. It has to be reset before a new
    // round, or the round starts with the attempts of the last one already used up.
    int m_connSSIDRetryCount = 0;
    bool m_Disconnectwififlag = false;
    bool m_wifiswitchflag = true;

    // ---- Telematics -----------------------------------------------------------
    QString m_currUsage = QStringLiteral("--"), m_totalUsage = QStringLiteral("--");
    QString m_emergencyInfo;
    int m_totalUsageDate = 0;
    QString m_warningUsage = QStringLiteral("--"), m_disConnUsage = QStringLiteral("--");
    int m_disconnUsageSwitch = 1, m_mobileDataSwitch = 1;
    int m_internetDNSSwitch = 0;
    QString m_sDNS;
    int m_send2MobileSwitch = 1;
    int m_tboxsmsSwitch = 0;
    int m_tBoxVehicleKeybord = 0;
    bool m_passwdOrNetFail = false;
    // Starts as true while m_passwdOrNetFail starts as false, so both report no problem until a
    // reply says otherwise.
    bool m_ServerAccessStatus = true;

    // ---- Diagnosis and system ---------------------------------------------------
    int m_mcuHighTmpStatus = 1;
    int m_form = 0;
    int m_lineFactOp = 0;
    int m_picID = 0;
    bool m_monitType = false, m_canMonitType = false;
    bool m_lineDiagIphoneActive = true, m_lineDiagAndroidAutoActive = true;
    // -1 marks the auto switch as not yet reported, while the power state has no such marker and
    // starts at 0. Comparing the auto switch as a plain bool would treat -1 as on.
    int m_BTPowerState = 0, m_BTAutoSwitchState = -1;
    int m_aboxAutotime = 0; // loaded and kept

    // ---- Home and navigation ----------------------------------------------------
    double m_quickLinkY[3] = {0.0, 0.0, 0.0};
    bool m_quickLinkFlick = false, m_quickLinkMoving = false, m_quickLinkDrag = false;
    int m_favouritePop = 0, m_connectedDevicesFrom = 0, m_nAVISelect = 0;
    // Subscripts 0 to 5. The POI names are six separate members and not an array, so a position
    // number has to go through naviPOISlot to reach its name.
    int m_naviFavourite[6] = {0, 0, 0, 0, 0, 0};
    int m_naviSelect1 = 0, m_naviSelect2 = 0, m_naviSelect3 = 0, m_naviSelect4 = 0, m_naviSelect5 = 0,
        m_naviSelect6 = 0;
    // naviPOISlot returns a pointer to one of these, so the text can be read or replaced in place.
    // The pointer is valid only as long as this object lives.
    QString m_naviPOI1, m_naviPOI2, m_naviPOI3, m_naviPOI4, m_naviPOI5, m_naviPOI6;
    int m_naviPOICount = 0, m_markDelFlag = 0, m_sendtoCarFlag = 0;
    int m_naviInfostatus = 0;
    int m_quickLinkShowState = 1;
    int m_naviAppReady = 0;
    int m_blankScreen = 1;

    // ---- Timers -------------------------------------------------------------
    QTimer* m_pSleepOutTimer = nullptr;   // single shot, 2500 ms
    // A QTimer repeats unless it is set to single shot, so a repeating one has to be stopped when
    // its work is done.
    QTimer* m_pUsmTimer = nullptr;        // 4000 ms
    QTimer* m_pConnSSIDTimer = nullptr;   // 200 ms
    QTimer* m_pBackgroundTimer = nullptr; // 200 ms

    // ---- Wi-Fi worker ---------------------------------------------------------
    QThread* m_wifiThread = nullptr;
    // Work runs on the other thread only if it reaches this object through a queued signal; a
    // direct method call would run on the caller's thread. At shutdown the thread has to quit and
    // be waited for before the worker is deleted, or a running slot could use a destroyed object.
    CSettingWifiCtrl* m_wifiWorker = nullptr;
};
