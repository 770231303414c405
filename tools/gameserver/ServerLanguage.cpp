// The languages of the server's own texts: the errors and tips of its
// replies, the robot's name and the default nicknames, in Chinese or, for a
// player whose login says "en", in English.

#include <map>
#include <string>

#include "gameserver/GameServer.h"

namespace xq::gameserver {

namespace {

// Every Chinese text a reply of the game server may carry, in English.
const std::map<std::string, std::string>& English() {
  static const std::map<std::string, std::string> texts = {
      {"RPC请求不支持", "Request not supported"},
      {"不是你的回合", "It is not your turn"},
      {"会员专享", "For VIP members only"},
      {"使用数量无效", "Invalid amount to use"},
      {"免费次数已用完，请稍后再来", "No free claims left, come back later"},
      {"参数无效", "Invalid parameters"},
      {"商品不存在", "No such offer"},
      {"奖励已领取", "Reward already claimed"},
      {"奖励数量无效", "Invalid reward amount"},
      {"今日奖励已领完", "No rewards left today"},
      {"奖励太频繁，请稍后再来", "Rewards come too often, try again later"},
      {"对局已结束", "The game has ended"},
      {"对局未开始", "The game has not started"},
      {"尚未拥有该皮肤", "You do not own this skin"},
      {"已拥有该皮肤", "You already own this skin"},
      {"数量无效", "Invalid amount"},
      {"昵称无效", "Invalid nickname"},
      {"未登录", "Not logged in"},
      {"机器人", "Robot"},
      {"桌子不存在", "No such desk"},
      {"棋摊不存在", "No such chess stall"},
      {"棋桌不存在", "No such desk"},
      {"没有可以悔的棋", "No move to take back"},
      {"没有这个奖励", "No such reward"},
      {"玩家不存在", "No such player"},
      {"登录已失效，请重新登录", "Your login has expired, please log in again"},
      {"登录数据无效", "Invalid login data"},
      {"皮肤无效", "Invalid skin"},
      {"章节无效", "Invalid chapter"},
      {"竹子不足", "Not enough bamboo"},
      {"金币不足", "Not enough coins"},
      {"订单不属于该玩家", "The order belongs to another player"},
      {"请先登录", "Please log in first"},
      {"赛季奖励不可购买", "Season rewards cannot be bought"},
      {"走法无效", "Invalid move"},
      {"进度无效", "Invalid progress"},
      {"道具不足", "Not enough items"},
      {"道具无效", "Invalid item"},
      {"服务器出错", "Server error"},
      {"不在棋桌", "Not at a desk"},
      {"不在观战", "Not watching"},
      {"不能对摊主操作", "Not allowed on the stall owner"},
      {"你已被摊主拉黑", "The stall owner has blocked you"},
      {"公告太长", "The notice is too long"},
      {"创建棋摊已达上限", "You cannot create more stalls"},
      {"只有摊主可以修改", "Only the stall owner may change this"},
      {"只有摊主可以删除棋摊", "Only the stall owner may delete the stall"},
      {"只有摊主可以购买棋桌", "Only the stall owner may buy desks"},
      {"只有桌主可以操作", "Only the desk owner may do this"},
      {"密码太长", "The password is too long"},
      {"对局进行中", "A game is in progress"},
      {"已在其他棋桌", "Already at another desk"},
      {"已在棋桌", "Already at the desk"},
      {"成员不存在", "No such member"},
      {"押注无效", "Invalid stake"},
      {"描述太长", "The description is too long"},
      {"时间设置无效", "Invalid time settings"},
      {"棋摊内有对局，不能删除", "The stall has games running and cannot be deleted"},
      {"棋摊名称无效", "Invalid stall name"},
      {"棋桌密码错误", "Wrong desk password"},
      {"棋桌已满", "The desk is full"},
      {"棋桌没有对局", "No game at the desk"},
      {"没有权限", "Not allowed"},
      {"玩家不在棋桌", "The player is not at the desk"},
      {"职务无效", "Invalid role"},
      {"请先进入棋摊", "Please enter a stall first"},
      {"购买数量或天数无效", "Invalid amount or days"},
      {"铜币不足", "Not enough coins"},
  };
  // The map is built on the first call and then shared, read-only, by all later ones. Keys are
  // matched byte for byte, so a Chinese text reworded where it is raised must be reworded here
  // too. Two keys may share one English text, as "桌子不存在" and "棋桌不存在" do, so the table cannot be
  // turned round to find the Chinese again.
  return texts;
}

// ShownName also recognises unchosen names by this prefix. If it changes, names already stored
// with the old one count as chosen and are no longer translated.
const char* kDefaultNameZh = "棋友";

}  // namespace

// Only the exact text "en" selects English; an empty value, "EN" or "en-US" all give Chinese.
Lang LangOf(const std::string& loginLang) { return loginLang == "en" ? Lang::En : Lang::Zh; }

// Callers pass the Chinese text, which doubles as the lookup key: "未登录" comes back unchanged for
// Zh and as "Not logged in" for En. A text with a number or name joined into it matches no key, so
// translate the fixed part first.
std::string Say(Lang lang, const std::string& zh) {
  if (lang == Lang::Zh) return zh;
  auto it = English().find(zh);
  // A text without an entry goes out in Chinese rather than empty, so a forgotten translation
  // still tells the player something.
  return it == English().end() ? zh : it->second;
}

// For id 7 this gives "棋友7" or "Player7". ShownName rebuilds the same text to compare with, so the
// format must stay the same for names already stored.
std::string DefaultName(int64_t id, Lang lang) {
  return (lang == Lang::En ? "Player" : kDefaultNameZh) + std::to_string(id);
}

// The stored name is compared with both defaults because it may have been made in either language:
// player 7 stored as "棋友7" is shown as "Player7" to an English viewer. The id must match as well,
// so player 7 named "Player8" keeps that name.
std::string ShownName(const Player& p, Lang lang) {
  // A player who never chose a name is shown the default of the viewer's language.
  if (p.name == DefaultName(p.id, Lang::Zh) || p.name == DefaultName(p.id, Lang::En))
    return DefaultName(p.id, lang);
  return p.name;
}

}  // namespace xq::gameserver
