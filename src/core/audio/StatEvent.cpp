/*
 * Defines the catalogue of usage events and sends them. Each event is a constant holding a name
 * and an id, kCatalogue lists their addresses in the order of the definitions, and All hands out
 * that list. Trigger passes an event's id and the caller's parameters to AnalytcsModule::Event,
 * where filtering and sending are handled. A new event needs a declaration in the header, a
 * definition here and an entry in kCatalogue; without the last it can still be triggered but does
 * not show up in All.
 */
#include "core/audio/StatEvent.h"

#include <array>

#include "core/audio/AnalytcsModule.h"

namespace xq::core {

// The first text is the name, the second the id that is sent. The header can declare these only as
// const, because the class is still incomplete there; constexpr on the definition has them filled
// in at compile time, so even a static initializer in another source file finds them ready. The
// views point at string literals, which live as long as the program.
constexpr StatEvent StatEvent::获取铜币{"获取铜币", "获取铜币"};
constexpr StatEvent StatEvent::改昵称{"改昵称", "改昵称"};
constexpr StatEvent StatEvent::改头像{"改头像", "改头像"};
constexpr StatEvent StatEvent::用户反馈{"用户反馈", "用户反馈"};
constexpr StatEvent StatEvent::举报用户{"举报用户", "举报用户"};
constexpr StatEvent StatEvent::微信授权{"微信授权", "微信授权"};
constexpr StatEvent StatEvent::微信分享进入{"微信分享进入", "微信分享进入"};
// 联机入口 has no underscore, so a search for ids starting with 联机_ does not find it. The other entry
// events ending in 入口 without an underscore behave the same way for their groups.
constexpr StatEvent StatEvent::联机入口{"联机入口", "联机入口"};
constexpr StatEvent StatEvent::联机_模式选择{"联机_模式选择", "联机_模式选择"};
constexpr StatEvent StatEvent::联机_观战{"联机_观战", "联机_观战"};
// The third part is just more text in a flat id: triggering 联机_观战_刷新 does not also trigger 联机_观战.
constexpr StatEvent StatEvent::联机_观战_刷新{"联机_观战_刷新", "联机_观战_刷新"};
constexpr StatEvent StatEvent::联机_观战_筛选{"联机_观战_筛选", "联机_观战_筛选"};
constexpr StatEvent StatEvent::联机_约战{"联机_约战", "联机_约战"};
// 排行榜 and 排行榜_入口 are two separate ids, and neither stands in for the other.
constexpr StatEvent StatEvent::排行榜{"排行榜", "排行榜"};
constexpr StatEvent StatEvent::排行榜_入口{"排行榜_入口", "排行榜_入口"};
constexpr StatEvent StatEvent::排行榜_棋力等级{"排行榜_棋力等级", "排行榜_棋力等级"};
constexpr StatEvent StatEvent::排行榜_积分等级{"排行榜_积分等级", "排行榜_积分等级"};
constexpr StatEvent StatEvent::排行榜_粉丝数{"排行榜_粉丝数", "排行榜_粉丝数"};
// From here the prefix is 联机对战_, which a search for 联机_ does not match.
constexpr StatEvent StatEvent::联机对战_匹配到真人{"联机对战_匹配到真人", "联机对战_匹配到真人"};
// The comma matters when the pair is split over two lines: without it the compiler would join the
// literals into one text, and no constructor takes a single text.
constexpr StatEvent StatEvent::联机对战_匹配到机器人{"联机对战_匹配到机器人",
                                                     "联机对战_匹配到机器人"};
constexpr StatEvent StatEvent::联机对战_换桌{"联机对战_换桌", "联机对战_换桌"};
constexpr StatEvent StatEvent::联机对战_准备{"联机对战_准备", "联机对战_准备"};
constexpr StatEvent StatEvent::联机对战_取消准备{"联机对战_取消准备", "联机对战_取消准备"};
constexpr StatEvent StatEvent::联机对战_准备超时{"联机对战_准备超时", "联机对战_准备超时"};
constexpr StatEvent StatEvent::联机对战_开战{"联机对战_开战", "联机对战_开战"};
constexpr StatEvent StatEvent::联机对战_发送聊天{"联机对战_发送聊天", "联机对战_发送聊天"};
constexpr StatEvent StatEvent::联机对战_邀请观战{"联机对战_邀请观战", "联机对战_邀请观战"};
// Receiving, refusing and accepting are three ids here, first for 悔棋 and then for 和棋. Nothing in
// the events ties an answer to its request; such a link would have to travel in the parameters.
constexpr StatEvent StatEvent::联机对战_收到悔棋{"联机对战_收到悔棋", "联机对战_收到悔棋"};
constexpr StatEvent StatEvent::联机对战_拒绝悔棋{"联机对战_拒绝悔棋", "联机对战_拒绝悔棋"};
constexpr StatEvent StatEvent::联机对战_同意悔棋{"联机对战_同意悔棋", "联机对战_同意悔棋"};
constexpr StatEvent StatEvent::联机对战_收到和棋{"联机对战_收到和棋", "联机对战_收到和棋"};
constexpr StatEvent StatEvent::联机对战_拒绝和棋{"联机对战_拒绝和棋", "联机对战_拒绝和棋"};
constexpr StatEvent StatEvent::联机对战_同意和棋{"联机对战_同意和棋", "联机对战_同意和棋"};
constexpr StatEvent StatEvent::联机对战_认输{"联机对战_认输", "联机对战_认输"};
constexpr StatEvent StatEvent::联机对战_中途离开{"联机对战_中途离开", "联机对战_中途离开"};
// 重新开始, 关闭 and 观看视频 come back under 残局结算 and 单机结算. The whole id is sent, so the prefix is what
// tells the three groups apart.
constexpr StatEvent StatEvent::联机结算_重新开始{"联机结算_重新开始", "联机结算_重新开始"};
constexpr StatEvent StatEvent::联机结算_关闭{"联机结算_关闭", "联机结算_关闭"};
constexpr StatEvent StatEvent::联机结算_观看视频{"联机结算_观看视频", "联机结算_观看视频"};
// 观战_进入 and 联机_观战 are different events even though both contain 观战.
constexpr StatEvent StatEvent::观战_进入{"观战_进入", "观战_进入"};
constexpr StatEvent StatEvent::观战_分享{"观战_分享", "观战_分享"};
constexpr StatEvent StatEvent::观战_聊天{"观战_聊天", "观战_聊天"};
constexpr StatEvent StatEvent::观战_收藏{"观战_收藏", "观战_收藏"};
constexpr StatEvent StatEvent::棋谱墙入口{"棋谱墙入口", "棋谱墙入口"};
constexpr StatEvent StatEvent::棋谱墙_对局热页面{"棋谱墙_对局热页面", "棋谱墙_对局热页面"};
constexpr StatEvent StatEvent::棋谱墙_对局新页面{"棋谱墙_对局新页面", "棋谱墙_对局新页面"};
constexpr StatEvent StatEvent::棋谱墙_复盘页面{"棋谱墙_复盘页面", "棋谱墙_复盘页面"};
constexpr StatEvent StatEvent::棋谱墙_收藏页面{"棋谱墙_收藏页面", "棋谱墙_收藏页面"};
constexpr StatEvent StatEvent::棋谱墙_观看{"棋谱墙_观看", "棋谱墙_观看"};
// The first part decides the group: 复盘_棋谱墙分享 belongs with 复盘, while 棋谱墙_复盘页面 belongs with 棋谱墙.
constexpr StatEvent StatEvent::复盘_微信分享{"复盘_微信分享", "复盘_微信分享"};
constexpr StatEvent StatEvent::复盘_棋谱墙分享{"复盘_棋谱墙分享", "复盘_棋谱墙分享"};
constexpr StatEvent StatEvent::复盘_收藏{"复盘_收藏", "复盘_收藏"};
constexpr StatEvent StatEvent::复盘_取消收藏{"复盘_取消收藏", "复盘_取消收藏"};
constexpr StatEvent StatEvent::残局入口{"残局入口", "残局入口"};
constexpr StatEvent StatEvent::残局_解锁章节{"残局_解锁章节", "残局_解锁章节"};
constexpr StatEvent StatEvent::残局_开始游戏{"残局_开始游戏", "残局_开始游戏"};
constexpr StatEvent StatEvent::残局_中途离开{"残局_中途离开", "残局_中途离开"};
// The outcome is part of the id, so a count of finished games has to add up 胜利, 失败 and 和棋.
constexpr StatEvent StatEvent::残局_胜利{"残局_胜利", "残局_胜利"};
constexpr StatEvent StatEvent::残局_失败{"残局_失败", "残局_失败"};
constexpr StatEvent StatEvent::残局_和棋{"残局_和棋", "残局_和棋"};
constexpr StatEvent StatEvent::残局_分享{"残局_分享", "残局_分享"};
constexpr StatEvent StatEvent::残局_提示{"残局_提示", "残局_提示"};
constexpr StatEvent StatEvent::残局_重来{"残局_重来", "残局_重来"};
constexpr StatEvent StatEvent::残局_悔棋{"残局_悔棋", "残局_悔棋"};
constexpr StatEvent StatEvent::残局结算_观看视频{"残局结算_观看视频", "残局结算_观看视频"};
constexpr StatEvent StatEvent::残局结算_分享{"残局结算_分享", "残局结算_分享"};
constexpr StatEvent StatEvent::残局结算_重新开始{"残局结算_重新开始", "残局结算_重新开始"};
constexpr StatEvent StatEvent::残局结算_下一关{"残局结算_下一关", "残局结算_下一关"};
constexpr StatEvent StatEvent::残局结算_关闭{"残局结算_关闭", "残局结算_关闭"};
// Apart from this entry event, the 单机_ events repeat seven endings of the 残局_ group; 解锁章节, 分享 and
// 提示 have no counterpart here.
constexpr StatEvent StatEvent::单机入口{"单机入口", "单机入口"};
constexpr StatEvent StatEvent::单机_开始游戏{"单机_开始游戏", "单机_开始游戏"};
constexpr StatEvent StatEvent::单机_中途离开{"单机_中途离开", "单机_中途离开"};
constexpr StatEvent StatEvent::单机_胜利{"单机_胜利", "单机_胜利"};
constexpr StatEvent StatEvent::单机_失败{"单机_失败", "单机_失败"};
constexpr StatEvent StatEvent::单机_和棋{"单机_和棋", "单机_和棋"};
constexpr StatEvent StatEvent::单机_重来{"单机_重来", "单机_重来"};
constexpr StatEvent StatEvent::单机_悔棋{"单机_悔棋", "单机_悔棋"};
constexpr StatEvent StatEvent::单机结算_观看视频{"单机结算_观看视频", "单机结算_观看视频"};
constexpr StatEvent StatEvent::单机结算_重新开始{"单机结算_重新开始", "单机结算_重新开始"};
constexpr StatEvent StatEvent::单机结算_关闭{"单机结算_关闭", "单机结算_关闭"};
constexpr StatEvent StatEvent::好友入口{"好友入口", "好友入口"};
constexpr StatEvent StatEvent::好友_聊天{"好友_聊天", "好友_聊天"};
constexpr StatEvent StatEvent::好友_游戏好友页面{"好友_游戏好友页面", "好友_游戏好友页面"};
// Differs from 好友_约战社交好友 below in two characters only, so take care when picking the constant; the
// compiler accepts either.
constexpr StatEvent StatEvent::好友_约战游戏好友{"好友_约战游戏好友", "好友_约战游戏好友"};
constexpr StatEvent StatEvent::好友_同意约战请求{"好友_同意约战请求", "好友_同意约战请求"};
constexpr StatEvent StatEvent::好友_拒绝约战请求{"好友_拒绝约战请求", "好友_拒绝约战请求"};
constexpr StatEvent StatEvent::好友_约战社交好友{"好友_约战社交好友", "好友_约战社交好友"};
constexpr StatEvent StatEvent::好友_微信好友页面{"好友_微信好友页面", "好友_微信好友页面"};
constexpr StatEvent StatEvent::好友_邀请社交好友{"好友_邀请社交好友", "好友_邀请社交好友"};
constexpr StatEvent StatEvent::好友_推荐好友页面{"好友_推荐好友页面", "好友_推荐好友页面"};
constexpr StatEvent StatEvent::好友_添加好友页面{"好友_添加好友页面", "好友_添加好友页面"};
constexpr StatEvent StatEvent::好友_查找用户{"好友_查找用户", "好友_查找用户"};
constexpr StatEvent StatEvent::好友_申请加好友{"好友_申请加好友", "好友_申请加好友"};
constexpr StatEvent StatEvent::好友_删除好友{"好友_删除好友", "好友_删除好友"};
constexpr StatEvent StatEvent::好友_同意好友申请{"好友_同意好友申请", "好友_同意好友申请"};
constexpr StatEvent StatEvent::好友_拒绝好友申请{"好友_拒绝好友申请", "好友_拒绝好友申请"};
// Following and unfollowing a user are filed under 好友_, not under the 关注_ group further down.
constexpr StatEvent StatEvent::好友_关注用户{"好友_关注用户", "好友_关注用户"};
constexpr StatEvent StatEvent::好友_取关用户{"好友_取关用户", "好友_取关用户"};
constexpr StatEvent StatEvent::好友_赠送金币{"好友_赠送金币", "好友_赠送金币"};
constexpr StatEvent StatEvent::关注入口{"关注入口", "关注入口"};
constexpr StatEvent StatEvent::关注_我的关注{"关注_我的关注", "关注_我的关注"};
constexpr StatEvent StatEvent::关注_我的粉丝{"关注_我的粉丝", "关注_我的粉丝"};
constexpr StatEvent StatEvent::设置入口{"设置入口", "设置入口"};
// The 设置_ ids name the setting but not its new value; a caller that wants the value reported has
// to put it in Trigger's parameters.
constexpr StatEvent StatEvent::设置_背景音乐{"设置_背景音乐", "设置_背景音乐"};
constexpr StatEvent StatEvent::设置_游戏音效{"设置_游戏音效", "设置_游戏音效"};
constexpr StatEvent StatEvent::设置_人物语音{"设置_人物语音", "设置_人物语音"};
constexpr StatEvent StatEvent::设置_落子提示{"设置_落子提示", "设置_落子提示"};
constexpr StatEvent StatEvent::设置_电脑先行{"设置_电脑先行", "设置_电脑先行"};
constexpr StatEvent StatEvent::设置_允许陌生人约战{"设置_允许陌生人约战", "设置_允许陌生人约战"};
constexpr StatEvent StatEvent::设置_游戏说明{"设置_游戏说明", "设置_游戏说明"};
constexpr StatEvent StatEvent::请求好评{"请求好评", "请求好评"};
constexpr StatEvent StatEvent::鼓励一下{"鼓励一下", "鼓励一下"};
constexpr StatEvent StatEvent::对弈_棋技博弈{"对弈_棋技博弈", "对弈_棋技博弈"};
constexpr StatEvent StatEvent::对弈_积分场{"对弈_积分场", "对弈_积分场"};
// Starts with 每日, so matching ids by the prefix 残局_ leaves it out, while looking for 残局_ anywhere
// in the id also picks it up.
constexpr StatEvent StatEvent::每日残局_进入{"每日残局_进入", "每日残局_进入"};
constexpr StatEvent StatEvent::每日残局_挑战成功{"每日残局_挑战成功", "每日残局_挑战成功"};
constexpr StatEvent StatEvent::每日残局_购买挑战{"每日残局_购买挑战", "每日残局_购买挑战"};
constexpr StatEvent StatEvent::段位赛_进入{"段位赛_进入", "段位赛_进入"};
constexpr StatEvent StatEvent::段位赛_购买{"段位赛_购买", "段位赛_购买"};
constexpr StatEvent StatEvent::主界面_比赛_进入{"主界面_比赛_进入", "主界面_比赛_进入"};
constexpr StatEvent StatEvent::道具_使用{"道具_使用", "道具_使用"};
constexpr StatEvent StatEvent::聚宝盆_领取{"聚宝盆_领取", "聚宝盆_领取"};
constexpr StatEvent StatEvent::签到_打开{"签到_打开", "签到_打开"};
constexpr StatEvent StatEvent::签到_签到{"签到_签到", "签到_签到"};
// 签到_双倍签到 and 签到_点击双倍签到 are separate ids; triggering one does not report the other.
constexpr StatEvent StatEvent::签到_双倍签到{"签到_双倍签到", "签到_双倍签到"};
constexpr StatEvent StatEvent::签到_点击双倍签到{"签到_点击双倍签到", "签到_点击双倍签到"};
constexpr StatEvent StatEvent::限时登录_领取{"限时登录_领取", "限时登录_领取"};
constexpr StatEvent StatEvent::限时登录_补领{"限时登录_补领", "限时登录_补领"};
constexpr StatEvent StatEvent::幸运转盘_点击转动{"幸运转盘_点击转动", "幸运转盘_点击转动"};
// This one is spelled 商城, whereas the purchase events after it begin with 商店_.
constexpr StatEvent StatEvent::商城_进入{"商城_进入", "商城_进入"};
constexpr StatEvent StatEvent::商店_免费铜币{"商店_免费铜币", "商店_免费铜币"};
constexpr StatEvent StatEvent::商店_皮肤购买{"商店_皮肤购买", "商店_皮肤购买"};
constexpr StatEvent StatEvent::商店_道具购买{"商店_道具购买", "商店_道具购买"};
constexpr StatEvent StatEvent::商店_竹子购买{"商店_竹子购买", "商店_竹子购买"};
// The id begins with the whole of 商店_免费铜币, so ids need an exact comparison: a prefix match on the
// shorter one would count both events.
constexpr StatEvent StatEvent::商店_免费铜币_成功{"商店_免费铜币_成功", "商店_免费铜币_成功"};
constexpr StatEvent StatEvent::免扣积分_弹出{"免扣积分_弹出", "免扣积分_弹出"};
constexpr StatEvent StatEvent::免扣积分_点击{"免扣积分_点击", "免扣积分_点击"};
constexpr StatEvent StatEvent::免扣积分_成功{"免扣积分_成功", "免扣积分_成功"};
// The steps 弹出, 点击试用, 成功试用 and 购买 each have their own id, and no order between them is enforced
// here.
constexpr StatEvent StatEvent::限时特惠_弹出{"限时特惠_弹出", "限时特惠_弹出"};
constexpr StatEvent StatEvent::限时特惠_点击试用{"限时特惠_点击试用", "限时特惠_点击试用"};
constexpr StatEvent StatEvent::限时特惠_成功试用{"限时特惠_成功试用", "限时特惠_成功试用"};
constexpr StatEvent StatEvent::限时特惠_购买{"限时特惠_购买", "限时特惠_购买"};
constexpr StatEvent StatEvent::首充礼包_购买{"首充礼包_购买", "首充礼包_购买"};
// In this and the next two events the name and the id differ. Triggering 棋摊进入人数 reports 点击棋摊, so
// look for the id, not the constant's name, in the received data.
constexpr StatEvent StatEvent::棋摊进入人数{"棋摊进入人数", "点击棋摊"};
constexpr StatEvent StatEvent::玩家创建棋摊数{"玩家创建棋摊数", "成功创建棋摊"};
constexpr StatEvent StatEvent::每日官方棋摊进入人数{"每日官方棋摊进入人数", "成功进入官方棋摊"};
// From here on the id equals the name again.
constexpr StatEvent StatEvent::每日官方棋摊对战总局数{"每日官方棋摊对战总局数",
                                                      "每日官方棋摊对战总局数"};
constexpr StatEvent StatEvent::每日官方棋摊观战总人数{"每日官方棋摊观战总人数",
                                                      "每日官方棋摊观战总人数"};
constexpr StatEvent StatEvent::棋摊内押注使用人数{"棋摊内押注使用人数", "棋摊内押注使用人数"};
constexpr StatEvent StatEvent::玩家进入棋摊总人数{"玩家进入棋摊总人数", "玩家进入棋摊总人数"};
constexpr StatEvent StatEvent::玩家棋摊对战总局数{"玩家棋摊对战总局数", "玩家棋摊对战总局数"};
constexpr StatEvent StatEvent::玩家棋摊观展人数{"玩家棋摊观展人数", "玩家棋摊观展人数"};
constexpr StatEvent StatEvent::玩家使用捐赠玩家数量{"玩家使用捐赠玩家数量", "玩家使用捐赠玩家数量"};

namespace {

// Holds pointers because a StatEvent cannot be copied. The size is written by hand and must follow
// the list: one entry too many does not compile, but one too few leaves a null pointer at the end,
// which a caller walking All would then dereference. With 152 entries for 152 definitions there is
// no such gap. The outer braces belong to std::array and the inner ones to the array inside it.
constexpr std::array<const StatEvent*, 152> kCatalogue = {{
    &StatEvent::获取铜币,
    &StatEvent::改昵称,
    &StatEvent::改头像,
    &StatEvent::用户反馈,
    &StatEvent::举报用户,
    &StatEvent::微信授权,
    &StatEvent::微信分享进入,
    &StatEvent::联机入口,
    &StatEvent::联机_模式选择,
    &StatEvent::联机_观战,
    &StatEvent::联机_观战_刷新,
    &StatEvent::联机_观战_筛选,
    &StatEvent::联机_约战,
    &StatEvent::排行榜,
    &StatEvent::排行榜_入口,
    &StatEvent::排行榜_棋力等级,
    &StatEvent::排行榜_积分等级,
    &StatEvent::排行榜_粉丝数,
    &StatEvent::联机对战_匹配到真人,
    &StatEvent::联机对战_匹配到机器人,
    &StatEvent::联机对战_换桌,
    &StatEvent::联机对战_准备,
    &StatEvent::联机对战_取消准备,
    &StatEvent::联机对战_准备超时,
    &StatEvent::联机对战_开战,
    &StatEvent::联机对战_发送聊天,
    &StatEvent::联机对战_邀请观战,
    &StatEvent::联机对战_收到悔棋,
    &StatEvent::联机对战_拒绝悔棋,
    &StatEvent::联机对战_同意悔棋,
    &StatEvent::联机对战_收到和棋,
    &StatEvent::联机对战_拒绝和棋,
    &StatEvent::联机对战_同意和棋,
    &StatEvent::联机对战_认输,
    &StatEvent::联机对战_中途离开,
    &StatEvent::联机结算_重新开始,
    &StatEvent::联机结算_关闭,
    &StatEvent::联机结算_观看视频,
    &StatEvent::观战_进入,
    &StatEvent::观战_分享,
    &StatEvent::观战_聊天,
    &StatEvent::观战_收藏,
    &StatEvent::棋谱墙入口,
    &StatEvent::棋谱墙_对局热页面,
    &StatEvent::棋谱墙_对局新页面,
    &StatEvent::棋谱墙_复盘页面,
    &StatEvent::棋谱墙_收藏页面,
    &StatEvent::棋谱墙_观看,
    &StatEvent::复盘_微信分享,
    &StatEvent::复盘_棋谱墙分享,
    &StatEvent::复盘_收藏,
    &StatEvent::复盘_取消收藏,
    &StatEvent::残局入口,
    &StatEvent::残局_解锁章节,
    &StatEvent::残局_开始游戏,
    &StatEvent::残局_中途离开,
    &StatEvent::残局_胜利,
    &StatEvent::残局_失败,
    &StatEvent::残局_和棋,
    &StatEvent::残局_分享,
    &StatEvent::残局_提示,
    &StatEvent::残局_重来,
    &StatEvent::残局_悔棋,
    &StatEvent::残局结算_观看视频,
    &StatEvent::残局结算_分享,
    &StatEvent::残局结算_重新开始,
    &StatEvent::残局结算_下一关,
    &StatEvent::残局结算_关闭,
    &StatEvent::单机入口,
    &StatEvent::单机_开始游戏,
    &StatEvent::单机_中途离开,
    &StatEvent::单机_胜利,
    &StatEvent::单机_失败,
    &StatEvent::单机_和棋,
    &StatEvent::单机_重来,
    &StatEvent::单机_悔棋,
    &StatEvent::单机结算_观看视频,
    &StatEvent::单机结算_重新开始,
    &StatEvent::单机结算_关闭,
    &StatEvent::好友入口,
    &StatEvent::好友_聊天,
    &StatEvent::好友_游戏好友页面,
    &StatEvent::好友_约战游戏好友,
    &StatEvent::好友_同意约战请求,
    &StatEvent::好友_拒绝约战请求,
    &StatEvent::好友_约战社交好友,
    &StatEvent::好友_微信好友页面,
    &StatEvent::好友_邀请社交好友,
    &StatEvent::好友_推荐好友页面,
    &StatEvent::好友_添加好友页面,
    &StatEvent::好友_查找用户,
    &StatEvent::好友_申请加好友,
    &StatEvent::好友_删除好友,
    &StatEvent::好友_同意好友申请,
    &StatEvent::好友_拒绝好友申请,
    &StatEvent::好友_关注用户,
    &StatEvent::好友_取关用户,
    &StatEvent::好友_赠送金币,
    &StatEvent::关注入口,
    &StatEvent::关注_我的关注,
    &StatEvent::关注_我的粉丝,
    &StatEvent::设置入口,
    &StatEvent::设置_背景音乐,
    &StatEvent::设置_游戏音效,
    &StatEvent::设置_人物语音,
    &StatEvent::设置_落子提示,
    &StatEvent::设置_电脑先行,
    &StatEvent::设置_允许陌生人约战,
    &StatEvent::设置_游戏说明,
    &StatEvent::请求好评,
    &StatEvent::鼓励一下,
    &StatEvent::对弈_棋技博弈,
    &StatEvent::对弈_积分场,
    &StatEvent::每日残局_进入,
    &StatEvent::每日残局_挑战成功,
    &StatEvent::每日残局_购买挑战,
    &StatEvent::段位赛_进入,
    &StatEvent::段位赛_购买,
    &StatEvent::主界面_比赛_进入,
    &StatEvent::道具_使用,
    &StatEvent::聚宝盆_领取,
    &StatEvent::签到_打开,
    &StatEvent::签到_签到,
    &StatEvent::签到_双倍签到,
    &StatEvent::签到_点击双倍签到,
    &StatEvent::限时登录_领取,
    &StatEvent::限时登录_补领,
    &StatEvent::幸运转盘_点击转动,
    &StatEvent::商城_进入,
    &StatEvent::商店_免费铜币,
    &StatEvent::商店_皮肤购买,
    &StatEvent::商店_道具购买,
    &StatEvent::商店_竹子购买,
    &StatEvent::商店_免费铜币_成功,
    &StatEvent::免扣积分_弹出,
    &StatEvent::免扣积分_点击,
    &StatEvent::免扣积分_成功,
    &StatEvent::限时特惠_弹出,
    &StatEvent::限时特惠_点击试用,
    &StatEvent::限时特惠_成功试用,
    &StatEvent::限时特惠_购买,
    &StatEvent::首充礼包_购买,
    &StatEvent::棋摊进入人数,
    &StatEvent::玩家创建棋摊数,
    &StatEvent::每日官方棋摊进入人数,
    &StatEvent::每日官方棋摊对战总局数,
    &StatEvent::每日官方棋摊观战总人数,
    &StatEvent::棋摊内押注使用人数,
    &StatEvent::玩家进入棋摊总人数,
    &StatEvent::玩家棋摊对战总局数,
    &StatEvent::玩家棋摊观展人数,
    &StatEvent::玩家使用捐赠玩家数量,
}};

}  // namespace

// The span refers to the static array and copies nothing, so it stays valid for the whole run.
std::span<const StatEvent* const> StatEvent::All() { return kCatalogue; }

void StatEvent::Trigger(const json::JObjectPtr& param) const {
  // Event takes std::string references, and a string_view does not convert to one by itself, hence
  // the explicit copy of the id. The label is left empty because Event does not send it. The name
  // is not passed on at all, and param goes through untouched, null included.
  AnalytcsModule::Event(std::string(_id), std::string(), param);
}

}  // namespace xq::core
