// routine.cpp — the scheduler behind Component::StartCoroutine.
//
// Each entry owns the outermost frame of a routine; nested routines hang off
// it through promise.child. Only the innermost frame is resumed. Frames are
// destroyed only between steps, never while one of them runs, which is what
// makes stopping a routine from inside itself safe.
#include "engine/scene/routine.h"

#include <algorithm>
#include <string>

#include "engine/context.h"
#include "engine/scene/scene.h"

namespace df {

namespace {
constexpr double kEpsilon = 1e-6;  // six 1/60 s frames make 0.1 s
}

using P = Routine::promise_type;

P::Awaiter P::await_transform(NextFrame) {
  wait = Wait::Frame;
  return {};
}
P::Awaiter P::await_transform(WaitSeconds w) {
  wait = Wait::Game;
  until = (scene ? scene->ctx().time.time : 0.0) + w.seconds;
  return {};
}
P::Awaiter P::await_transform(WaitRealSeconds w) {
  wait = Wait::Real;
  until = (scene ? scene->ctx().time.realtimeSinceStartup : 0.0) + w.seconds;
  return {};
}
P::Awaiter P::await_transform(WaitUntil w) {
  wait = Wait::Until;
  test = std::move(w.test);
  return {};
}
P::Awaiter P::await_transform(Routine&& nested) {
  wait = Wait::Child;
  child = nested.Release();
  if (child) {
    child.promise().parent = Handle::from_promise(*this);
    child.promise().scene = scene;
  }
  return {};
}

Routines::~Routines() {
  for (auto& e : entries_) DestroyChain(e.root);
  entries_.clear();
  perOwner_.clear();
}

// Entries are appended with increasing ids and erased in place, so they stay
// sorted by id: a lookup is a binary search, not a walk over every routine.
Routines::Entry* Routines::FindEntry(uint32_t id) {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                             [](const Entry& e, uint32_t v) { return e.id < v; });
  return it != entries_.end() && it->id == id ? &*it : nullptr;
}
const Routines::Entry* Routines::FindEntry(uint32_t id) const {
  return const_cast<Routines*>(this)->FindEntry(id);
}

Routine::Handle Routines::Leaf(Routine::Handle h) {
  while (h && h.promise().wait == Routine::Wait::Child && h.promise().child) h = h.promise().child;
  return h;
}

void Routines::DestroyChain(Routine::Handle root) {
  while (root) {
    Routine::Handle child = root.promise().wait == Routine::Wait::Child ? root.promise().child : Routine::Handle{};
    root.destroy();
    root = child;
  }
}

uint32_t Routines::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  h.promise().scene = &scene_;
  const uint32_t id = nextId_++;
  entries_.push_back({owner, id, h, false, Routine::Wait::None, 0, h});
  ++perOwner_[owner];
  // Run up to the first suspension now. The entry may move while it runs
  // (nested starts), so find it again by id.
  ++stepping_;
  Entry* e = FindEntry(id);
  bool alive = Resume(*e);
  e = FindEntry(id);
  if (e && !alive) e->stopped = anyStopped_ = true;
  if (e && alive && !e->stopped) File(*e);
  --stepping_;
  if (stepping_ == 0) Compact();
  return id;
}

void Routines::NoteWait(Entry& e, Routine::Handle leaf) {
  e.leaf = leaf;
  e.wait = leaf.promise().wait;
  e.until = leaf.promise().until;
}

bool Routines::Ready(const Entry& e, const Time& t) {
  switch (e.wait) {
    case Routine::Wait::None:
    case Routine::Wait::Frame:
      return true;
    case Routine::Wait::Game:
      return t.time + kEpsilon >= e.until;
    case Routine::Wait::Real:
      return t.realtimeSinceStartup + kEpsilon >= e.until;
    case Routine::Wait::Until: {
      const P& p = e.leaf.promise();
      return !p.test || p.test();
    }
    case Routine::Wait::Child:
      return true;
  }
  return true;
}

bool Routines::Resume(Entry& entry) {
  const uint32_t id = entry.id;
  // Where the entry sits now; what runs may move it (a start appends, a stop
  // from outside a step erases), and then it is looked up by id.
  const size_t at = static_cast<size_t>(&entry - entries_.data());
  Routine::Handle root = entry.root;
  Routine::Handle leaf = Leaf(root);
  // Resume the innermost frame; when it finishes, hand control back to its parent at once.
  for (;;) {
    leaf.promise().wait = Routine::Wait::None;
    leaf.resume();
    if (leaf.done() && leaf.promise().error) {
      ReportFault(id, leaf.promise().error);
      return false;
    }
    // The entry may have been stopped by what just ran.
    Entry* e = at < entries_.size() && entries_[at].id == id ? &entries_[at] : FindEntry(id);
    if (!e || e->stopped) return false;
    if (!leaf.done()) {
      if (leaf.promise().wait == Routine::Wait::Child) {
        Routine::Handle c = leaf.promise().child;
        if (c) {
          leaf = c;  // a nested routine starts running at once
          continue;
        }
      }
      NoteWait(*e, leaf);
      return true;
    }
    Routine::Handle parent = leaf.promise().parent;
    if (!parent) return false;  // the whole routine is over
    parent.promise().child = {};
    leaf.destroy();
    leaf = parent;
  }
}

void Routines::ReportFault(uint32_t id, const std::exception_ptr& error) {
  std::string what = "an unknown fault";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  std::string owner = "a component";
  for (const auto& e : entries_)
    if (e.id == id && e.owner && !e.stopped)  // a stopped entry's owner may be freed already
      owner = e.owner->gameObject().name + " (" + std::string(e.owner->TypeName()) + ")";
  scene_.ctx().Log("a routine of " + owner + " stopped: " + what);
}

void Routines::Stop(uint32_t id) {
  if (Entry* e = FindEntry(id)) e->stopped = anyStopped_ = true;
  if (stepping_ == 0) Compact();
}

void Routines::StopAll(Component* owner) {
  // Every component of an object switched off comes through here; most own no routine.
  auto owned = perOwner_.find(owner);
  if (owned == perOwner_.end() || owned->second == 0) return;
  bool any = false;
  for (auto& e : entries_)
    if (e.owner == owner && !e.stopped) e.stopped = any = true;
  if (any) anyStopped_ = true;
  if (any && stepping_ == 0) Compact();
}

bool Routines::Running(uint32_t id) const {
  const Entry* e = FindEntry(id);
  return e && !e->stopped;
}

size_t Routines::count() const {
  size_t n = 0;
  for (auto& e : entries_) n += e.stopped ? 0 : 1;
  return n;
}

void Routines::File(Entry& e) {
  ++e.filed;
  if (e.wait == Routine::Wait::Game || e.wait == Routine::Wait::Real) {
    auto& heap = e.wait == Routine::Wait::Game ? gameTimers_ : realTimers_;
    heap.push_back({e.until, e.id, e.filed});
    std::push_heap(heap.begin(), heap.end(), Later);
    if (heap.size() > 64 + 2 * entries_.size()) DropStaleTimers();
    return;
  }
  const Visit v{e.id, static_cast<uint32_t>(&e - entries_.data())};
  // Ids mostly come in rising order; a nested start files the inner routine first.
  if (polled_.empty() || polled_.back().id < e.id) {
    polled_.push_back(v);
    return;
  }
  auto at = std::lower_bound(polled_.begin(), polled_.end(), e.id, [](const Visit& a, uint32_t id) { return a.id < id; });
  if (at == polled_.end() || at->id != e.id) polled_.insert(at, v);
}

// A routine stopped or resumed since it filed this timer left it behind.
const Routines::Entry* Routines::Current(const Timer& t) const {
  const Entry* e = FindEntry(t.id);
  return e && !e->stopped && e->filed == t.filed ? e : nullptr;
}

void Routines::TakeDue(std::vector<Timer>& heap, double now, std::vector<Visit>& out) {
  while (!heap.empty() && now + kEpsilon >= heap.front().until) {
    const Timer t = heap.front();
    std::pop_heap(heap.begin(), heap.end(), Later);
    heap.pop_back();
    const Entry* e = Current(t);
    if (!e) continue;
    // Few are due at once: each goes to its place among the polled ids.
    const Visit v{t.id, static_cast<uint32_t>(e - entries_.data())};
    out.insert(std::upper_bound(out.begin(), out.end(), t.id, [](uint32_t id, const Visit& a) { return id < a.id; }), v);
  }
}

void Routines::DropStaleTimers() {
  for (auto* heap : {&gameTimers_, &realTimers_}) {
    std::erase_if(*heap, [this](const Timer& t) { return !Current(t); });
    std::make_heap(heap->begin(), heap->end(), Later);
  }
}

void Routines::Step() {
  ++stepping_;
  const Time& time = scene_.ctx().time;
  // This step's visits: every polled routine and the timers due now, in id
  // order. What files itself meanwhile (a resumed or a new routine) waits
  // for the next step.
  due_.clear();
  due_.swap(polled_);
  if (!gameTimers_.empty() && time.time + kEpsilon >= gameTimers_.front().until)
    TakeDue(gameTimers_, time.time, due_);
  if (!realTimers_.empty() && time.realtimeSinceStartup + kEpsilon >= realTimers_.front().until)
    TakeDue(realTimers_, time.realtimeSinceStartup, due_);
  // Entries are only appended during a step (stops are compacted after it),
  // so an index found stays the entry's.
  for (const Visit& visit : due_) {
    Entry* found = visit.at < entries_.size() && entries_[visit.at].id == visit.id ? &entries_[visit.at] : FindEntry(visit.id);
    if (!found || found->stopped) continue;
    const size_t at = static_cast<size_t>(found - entries_.data());
    if (!Ready(*found, time)) {
      File(*found);
      continue;
    }
    const bool alive = Resume(*found);
    Entry& e = entries_[at];
    if (!alive) e.stopped = anyStopped_ = true;
    else if (!e.stopped) File(e);
  }
  --stepping_;
  if (stepping_ == 0) Compact();
}

void Routines::Compact() {
  // Destroying frames can run destructors that stop other routines; loop until stable.
  // Most steps stop nothing, and then there is nothing to look for.
  if (!anyStopped_) return;
  for (;;) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.stopped; });
    if (it == entries_.end()) {
      anyStopped_ = false;
      return;
    }
    Routine::Handle root = it->root;
    if (auto owned = perOwner_.find(it->owner); owned != perOwner_.end() && --owned->second == 0) perOwner_.erase(owned);
    entries_.erase(it);
    ++stepping_;
    DestroyChain(root);
    --stepping_;
  }
}

}  // namespace df
