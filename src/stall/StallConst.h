/*
 * Holds the chess stall's member roles, player states and request names as constants shared by the
 * feature's code. The numbers of both enums are written out, so reordering the lines does not
 * change a value. The role numbers have gaps, 1, 9 and 10, so a number in that range need not be a
 * named role.
 */
#pragma once

namespace xq::stall {

// A stall member's role.
enum class StallDuty { Member = 1, Manager = 9, Master = 10 };

// Where a stall member is; the server sets it, the client only Leave.
enum class StallPlayerState {
  // The states run from 0 to 6 without gaps.
  Free = 0,
  Watch = 1,
  Prepare = 2,
  Playing = 3,
  Leave = 4,
  End = 5,
  Other = 6
};

// The server actions of the chess stall, compared with exact case.
struct StallConst {
  // The strings are what is sent and compared; the constants' names often differ from them, so
  // look up an action by its string.
  static constexpr const char* GetGmStall = "ChessStall.GetGmStall";
  static constexpr const char* CreateStall = "ChessStall.Create";
  static constexpr const char* GetHotStall = "ChessStall.GetHotStall";
  static constexpr const char* GetMyStall = "ChessStall.GetMyStall";
  static constexpr const char* StallEnter = "ChessStall.Enter";
  static constexpr const char* StallLeave = "ChessStall.Leave";
  static constexpr const char* StallDelete = "ChessStall.Delete";
  static constexpr const char* Collect = "ChessStall.Collect";
  static constexpr const char* CancelCollect = "ChessStall.CancelCollect";
  // A different action from GetHotStall above, despite the similar name.
  static constexpr const char* GetStallsHot = "ChessStall.GetStallsHot";
  static constexpr const char* ChangeStallTitleAndNotice = "ChessStall.ChangeTitleAndNotice";
  // Spelled so by the server.
  static constexpr const char* GetTestStall = "ChessStall.ReflshStall";
  // Desk actions use two prefixes, "StallDesk." and "Desk.", so the prefix cannot be derived from
  // the constant's name.
  static constexpr const char* JoinDesk = "StallDesk.Enter";
  static constexpr const char* LeaveStallDesk = "Desk.Leave";
  static constexpr const char* ChangeReady = "Desk.ChangeReady";
  static constexpr const char* EnterStallDeskWatch = "Desk.EnterWatch";
  static constexpr const char* LeaveStallDeskWatch = "Desk.LeaveWatch";
  static constexpr const char* KickStallDesk = "StallDesk.KickPlayer";
  static constexpr const char* ChangeDesc = "StallDesk.ChangeDesc";
  static constexpr const char* ChangePasswd = "StallDesk.ChangePasswd";
  static constexpr const char* SelectDeskCoin = "StallDesk.ChangeCoin";
  static constexpr const char* EditStallDeskRule = "StallDesk.ChangeSetting";
  static constexpr const char* ClearAllDeskDesc = "ChessStall.ClearAllDesc";
  static constexpr const char* BuyDesk = "ChessStall.BuyDesk";
  static constexpr const char* GetMembers = "ChessStall.GetUserList";
  static constexpr const char* GetMembersState = "ChessStall.GetUserState";
  static constexpr const char* SetStallMemberDuty = "ChessStall.ChangeDuty";
  static constexpr const char* SetStallMemberSpeakForbid = "ChessStall.SpeakForbid";
  static constexpr const char* SetStallMemberBlack = "ChessStall.Black";
};

}  // namespace xq::stall
