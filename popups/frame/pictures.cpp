#include "popups/frame/pictures.h"

namespace marquent::pictures {
namespace {

constexpr Ink kSlate = 0x3C4858;
constexpr Ink kBlue = 0x2F6FD0;
constexpr Ink kPaleBlue = 0xDCEAFB;
constexpr Ink kGreen = 0x22964F;
constexpr Ink kRed = 0xD23F36;
constexpr Ink kAmber = 0xF5B731;
constexpr Ink kWhite = 0xFFFFFF;

constexpr Shape kMagnifier[] = {
    {"M 13 13 L 17.5 17.5", kNoInk, kSlate, 2.6F},
    {"O 8.5 8.5 6", kPaleBlue, kSlate},
    {"M 6 8.5 L 11 8.5 M 8.5 6 L 8.5 11", kNoInk, kBlue},
};
constexpr Shape kSliders[] = {
    {"M 2 4.5 L 18 4.5 M 2 10.5 L 18 10.5 M 2 16.5 L 18 16.5", kNoInk, kSlate},
    {"O 13.5 4.5 2.1 O 6.5 10.5 2.1 O 11.5 16.5 2.1", kWhite, kBlue},
};
constexpr Shape kDisk[] = {
    {"M 3 3 L 14.5 3 L 17 5.5 L 17 17 L 3 17 Z", kBlue, kBlue, 2},
    {"R 6 3 7 4 0.5 R 5 10 10 7 0.8", kWhite},
    {"M 7.5 12.5 L 12.5 12.5 M 7.5 14.5 L 12.5 14.5 M 11.5 4.3 L 11.5 5.7", kNoInk, kBlue, 1},
};
constexpr Shape kPrinter[] = {
    {"R 5.5 2.5 9 6 0.5", kWhite, kSlate, 1},
    {"R 1 6 18 9 2", kSlate},
    {"R 5.5 11.5 9 7 0.5", kWhite, kSlate, 1},
    {"M 7.5 14.5 L 12.5 14.5 M 7.5 16.5 L 11 16.5", kNoInk, kBlue, 1},
    {"O 16 8.8 1", kAmber},
};
constexpr Shape kCirclingArrows[] = {
    {"M 3.5 8.5 C 5 2.5 12.5 1.5 16 6.5 M 16.5 11.5 C 15 17.5 7.5 18.5 4 13.5", kNoInk, kBlue, 2},
    {"M 17.5 3 L 17.5 8 L 12.5 8 Z M 2.5 17 L 2.5 12 L 7.5 12 Z", kBlue, kBlue, 1},
};
constexpr Shape kBackToZero[] = {
    {"M 4 5.5 C 7.5 0.5 17.5 2 17.5 10 C 17.5 19 4.5 20 2.8 12", kNoInk, kSlate, 1.7F},
    {"M 2.5 2.5 L 2.5 7.5 L 7.5 7.5 Z", kSlate, kSlate, 1},
    {"R 8.5 7 4 6.5 2", kNoInk, kBlue, 1.6F},
};
constexpr Shape kTick[] = {{"M 3.5 10.5 L 8 15 L 16.5 5", kNoInk, kGreen, 2.8F}};
constexpr Shape kCross[] = {{"M 5 5 L 15 15 M 15 5 L 5 15", kNoInk, kRed, 2.8F}};

constexpr Shape kTile = {"R 0.5 0.5 19 19 4", kBlue};
constexpr Shape kCurveOnTile[] = {
    kTile,
    {"M 3.5 14 L 7.5 8.5 L 11 12 L 16 5.5", kNoInk, kWhite, 2},
    {"O 16 5.5 1.8", kAmber},
};
constexpr Shape kGridOnTile[] = {
    kTile,
    {"R 3.5 4 13 3 0.8", kAmber},
    {"R 3.5 8.5 5.7 3 0.8 R 10.8 8.5 5.7 3 0.8 R 3.5 13 5.7 3 0.8 R 10.8 13 5.7 3 0.8", kWhite},
};
constexpr Shape kListOnTile[] = {
    kTile,
    {"O 5 5.5 1.4 O 5 10 1.4 O 5 14.5 1.4", kAmber},
    {"M 9 5.5 L 15.5 5.5 M 9 10 L 15.5 10 M 9 14.5 L 15.5 14.5", kNoInk, kWhite, 2},
};

}  // namespace

constexpr Picture kZoom = kMagnifier;
constexpr Picture kOptions = kSliders;
constexpr Picture kSave = kDisk;
constexpr Picture kPrint = kPrinter;
constexpr Picture kValidate = kCirclingArrows;
constexpr Picture kReset = kBackToZero;
constexpr Picture kApply = kTick;
constexpr Picture kCancel = kCross;

constexpr Picture kTrendIcon = kCurveOnTile;
constexpr Picture kTableIcon = kGridOnTile;
constexpr Picture kValueIcon = kListOnTile;

}  // namespace marquent::pictures
