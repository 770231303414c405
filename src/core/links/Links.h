#pragma once

// How a higher layer plugs into the layers below it.
//
// A lower module never includes what sits above it. What it needs from above
// (a screen to open, a module's answer, a toast) it asks through one struct of
// named entries, one struct per lower module or subsystem, declared beside it
// (here in `core/links/` for the core, `stall/StallLinks.h` for the stall):
//
//   struct PlayerLinks {
//     std::function<void()> OpenMallCoinPage;  // each entry: what empty does
//     static PlayerLinks& Ins();                // the one set of entries
//     static void OpenMall();                   // the call, with its default
//     static void Reset();                      // Ins() = {}: all defaults
//   };
//
// - Every entry is a std::function that may be empty. Its comment says what
//   happens while it is: the lower module then keeps working on its own
//   (the framework's shared tip, nothing opened, "not connected"...).
// - The lower module calls an entry only through the struct's call helpers
//   (or by checking it first), never assuming it is set.
// - The higher layer sets its entries once when the client is put together:
//   `assembly::Assemble` in `src/assembly/ClientAssembly.cpp`, directly or
//   through the registration functions it calls (a screen's Register sets
//   the entries that open it). `assembly::Disassemble` puts them back.
// - Tests stand in for the layers above by setting the same entries, and put
//   them back with Reset() in their teardown.
// - The network module holds its set per instance (`NetworkModule::Links`),
//   because a restarted client makes a new network module.
//
// The structs: PlayerLinks, FriendLinks, StartLinks, LoginLinks, NetworkLinks
// (this folder); stall::StallLinks, game::BoardLinks, lobby::FriendsLinks
// beside their modules. ClientLink is the reverse: the state the client and
// its network module publish to the core services below them.
//
// Per-instance callbacks of a class (a button's onClick, a request's reply)
// and test seams that stay inside one layer (a random pick, a battery level)
// are not links and live with their class.
