/*
 * Describes a usage event as a fixed pair of name and id and declares the catalogue of such events
 * as static constants. Screens pick a constant and call Trigger, which reports it through the
 * analytics module, while All lets code walk the whole catalogue. The events hold no changing
 * state, so they can be triggered in any order and any number of times. The constants are only
 * declared here; their texts and the list behind All live in the source file.
 */
#pragma once

#include <span>
#include <string_view>

#include "json/JToken.h"

namespace xq::core {

// One named usage event of the analytics. Screens trigger the catalogue's
// constants below; each is sent under its id, which is its name except for
// three stall events whose ids differ.
class StatEvent {
 public:
  // Both parameters are string_views, so swapping name and id compiles without complaint and would
  // send the name instead. The views are stored without copying the text, so whatever they point
  // at must outlive the event; the catalogue passes string literals. Being constexpr, the
  // constructor lets the constants be built at compile time.
  constexpr StatEvent(std::string_view name, std::string_view id) : name_(name), _id(id) {}
  // Copying is deleted, and with it moving, so an event is known by its address: pass it by
  // reference or pointer. The list behind All relies on this and holds pointers to the very
  // constants declared below.
  StatEvent(const StatEvent&) = delete;
  StatEvent& operator=(const StatEvent&) = delete;

  // Not part of what Trigger sends; it differs from Id() for 棋摊进入人数, whose Id() is 点击棋摊.
  std::string_view Name() const { return name_; }
  std::string_view Id() const { return _id; }

  // Sends the event with its parameters (none when null) through the
  // analytics module.
  void Trigger(const json::JObjectPtr& param = nullptr) const;

  // Every event of the catalogue, in catalogue order.
  static std::span<const StatEvent* const> All();

  // The catalogue.
  static const StatEvent 获取铜币;
  // The declarations follow the same order as the definitions and as the list returned by All. A
  // constant declared here but not defined fails at link time as soon as something uses it.
  static const StatEvent 改昵称;
  static const StatEvent 改头像;
  static const StatEvent 用户反馈;
  static const StatEvent 举报用户;
  static const StatEvent 微信授权;
  static const StatEvent 微信分享进入;
  static const StatEvent 联机入口;
  static const StatEvent 联机_模式选择;
  static const StatEvent 联机_观战;
  static const StatEvent 联机_观战_刷新;
  static const StatEvent 联机_观战_筛选;
  static const StatEvent 联机_约战;
  static const StatEvent 排行榜;
  static const StatEvent 排行榜_入口;
  static const StatEvent 排行榜_棋力等级;
  static const StatEvent 排行榜_积分等级;
  static const StatEvent 排行榜_粉丝数;
  static const StatEvent 联机对战_匹配到真人;
  static const StatEvent 联机对战_匹配到机器人;
  static const StatEvent 联机对战_换桌;
  static const StatEvent 联机对战_准备;
  static const StatEvent 联机对战_取消准备;
  static const StatEvent 联机对战_准备超时;
  static const StatEvent 联机对战_开战;
  static const StatEvent 联机对战_发送聊天;
  static const StatEvent 联机对战_邀请观战;
  static const StatEvent 联机对战_收到悔棋;
  static const StatEvent 联机对战_拒绝悔棋;
  static const StatEvent 联机对战_同意悔棋;
  static const StatEvent 联机对战_收到和棋;
  static const StatEvent 联机对战_拒绝和棋;
  static const StatEvent 联机对战_同意和棋;
  static const StatEvent 联机对战_认输;
  static const StatEvent 联机对战_中途离开;
  static const StatEvent 联机结算_重新开始;
  static const StatEvent 联机结算_关闭;
  static const StatEvent 联机结算_观看视频;
  static const StatEvent 观战_进入;
  static const StatEvent 观战_分享;
  static const StatEvent 观战_聊天;
  static const StatEvent 观战_收藏;
  static const StatEvent 棋谱墙入口;
  static const StatEvent 棋谱墙_对局热页面;
  static const StatEvent 棋谱墙_对局新页面;
  static const StatEvent 棋谱墙_复盘页面;
  static const StatEvent 棋谱墙_收藏页面;
  static const StatEvent 棋谱墙_观看;
  static const StatEvent 复盘_微信分享;
  static const StatEvent 复盘_棋谱墙分享;
  static const StatEvent 复盘_收藏;
  static const StatEvent 复盘_取消收藏;
  static const StatEvent 残局入口;
  static const StatEvent 残局_解锁章节;
  static const StatEvent 残局_开始游戏;
  static const StatEvent 残局_中途离开;
  static const StatEvent 残局_胜利;
  static const StatEvent 残局_失败;
  static const StatEvent 残局_和棋;
  static const StatEvent 残局_分享;
  static const StatEvent 残局_提示;
  static const StatEvent 残局_重来;
  static const StatEvent 残局_悔棋;
  static const StatEvent 残局结算_观看视频;
  static const StatEvent 残局结算_分享;
  static const StatEvent 残局结算_重新开始;
  static const StatEvent 残局结算_下一关;
  static const StatEvent 残局结算_关闭;
  static const StatEvent 单机入口;
  static const StatEvent 单机_开始游戏;
  static const StatEvent 单机_中途离开;
  static const StatEvent 单机_胜利;
  static const StatEvent 单机_失败;
  static const StatEvent 单机_和棋;
  static const StatEvent 单机_重来;
  static const StatEvent 单机_悔棋;
  static const StatEvent 单机结算_观看视频;
  static const StatEvent 单机结算_重新开始;
  static const StatEvent 单机结算_关闭;
  static const StatEvent 好友入口;
  static const StatEvent 好友_聊天;
  static const StatEvent 好友_游戏好友页面;
  static const StatEvent 好友_约战游戏好友;
  static const StatEvent 好友_同意约战请求;
  static const StatEvent 好友_拒绝约战请求;
  static const StatEvent 好友_约战社交好友;
  static const StatEvent 好友_微信好友页面;
  static const StatEvent 好友_邀请社交好友;
  static const StatEvent 好友_推荐好友页面;
  static const StatEvent 好友_添加好友页面;
  static const StatEvent 好友_查找用户;
  static const StatEvent 好友_申请加好友;
  static const StatEvent 好友_删除好友;
  static const StatEvent 好友_同意好友申请;
  static const StatEvent 好友_拒绝好友申请;
  static const StatEvent 好友_关注用户;
  static const StatEvent 好友_取关用户;
  static const StatEvent 好友_赠送金币;
  static const StatEvent 关注入口;
  static const StatEvent 关注_我的关注;
  static const StatEvent 关注_我的粉丝;
  static const StatEvent 设置入口;
  static const StatEvent 设置_背景音乐;
  static const StatEvent 设置_游戏音效;
  static const StatEvent 设置_人物语音;
  static const StatEvent 设置_落子提示;
  static const StatEvent 设置_电脑先行;
  static const StatEvent 设置_允许陌生人约战;
  static const StatEvent 设置_游戏说明;
  static const StatEvent 请求好评;
  static const StatEvent 鼓励一下;
  static const StatEvent 对弈_棋技博弈;
  static const StatEvent 对弈_积分场;
  static const StatEvent 每日残局_进入;
  static const StatEvent 每日残局_挑战成功;
  static const StatEvent 每日残局_购买挑战;
  static const StatEvent 段位赛_进入;
  static const StatEvent 段位赛_购买;
  static const StatEvent 主界面_比赛_进入;
  static const StatEvent 道具_使用;
  static const StatEvent 聚宝盆_领取;
  static const StatEvent 签到_打开;
  static const StatEvent 签到_签到;
  static const StatEvent 签到_双倍签到;
  static const StatEvent 签到_点击双倍签到;
  static const StatEvent 限时登录_领取;
  static const StatEvent 限时登录_补领;
  static const StatEvent 幸运转盘_点击转动;
  static const StatEvent 商城_进入;
  static const StatEvent 商店_免费铜币;
  static const StatEvent 商店_皮肤购买;
  static const StatEvent 商店_道具购买;
  static const StatEvent 商店_竹子购买;
  static const StatEvent 商店_免费铜币_成功;
  static const StatEvent 免扣积分_弹出;
  static const StatEvent 免扣积分_点击;
  static const StatEvent 免扣积分_成功;
  static const StatEvent 限时特惠_弹出;
  static const StatEvent 限时特惠_点击试用;
  static const StatEvent 限时特惠_成功试用;
  static const StatEvent 限时特惠_购买;
  static const StatEvent 首充礼包_购买;
  // This constant and the two after it are the ones whose id is not their name: 玩家创建棋摊数 goes out
  // as 成功创建棋摊, and 每日官方棋摊进入人数 as 成功进入官方棋摊.
  static const StatEvent 棋摊进入人数;
  static const StatEvent 玩家创建棋摊数;
  static const StatEvent 每日官方棋摊进入人数;
  static const StatEvent 每日官方棋摊对战总局数;
  static const StatEvent 每日官方棋摊观战总人数;
  static const StatEvent 棋摊内押注使用人数;
  static const StatEvent 玩家进入棋摊总人数;
  static const StatEvent 玩家棋摊对战总局数;
  static const StatEvent 玩家棋摊观展人数;
  // A constant added after this one also needs an entry in the source file's list, whose size is a
  // fixed number to be raised with it.
  static const StatEvent 玩家使用捐赠玩家数量;

 private:
  // Views, not owned strings: an event built from a temporary std::string would be left pointing
  // at freed text.
  std::string_view name_;
  std::string_view _id;
};

}  // namespace xq::core
