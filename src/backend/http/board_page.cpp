#include "backend/http/board_page.h"

#include "backend/http/page_feed_script.h"

namespace vendello::backend {

namespace {

// Every text the page shows is put in with textContent, never as markup.
constexpr const char* kPage = R"HTML(<!DOCTYPE html>
<html lang="ru">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="referrer" content="no-referrer">
<title>Экран уведомлений — Vendello</title>
<style>
* { box-sizing: border-box; }
html, body { margin: 0; height: 100%; background: #0f172a; color: #f8fafc;
  font-family: "Inter", "Segoe UI", "DejaVu Sans", sans-serif; }
#board { display: flex; flex-direction: column; height: 100%; padding: 2.2vh 3vw; gap: 1.6vh; }
header { text-align: center; }
#brand { font-size: 3vh; font-weight: 700; color: #cbd5e1; }
#clock { font-size: 7.5vh; font-weight: 700; letter-spacing: 0.05em; }
#title { font-size: 2.6vh; font-weight: 600; color: #94a3b8; }
#message { font-size: 4.4vh; font-weight: 700; text-align: center; }
#content { flex: 1; min-height: 0; display: flex; gap: 2vw; }
.col { flex: 1; min-width: 0; display: flex; flex-direction: column; gap: 1.2vh; }
.col h2 { margin: 0; font-size: 3vh; text-align: center; }
#colReady h2 { color: #4ade80; }
#colWaiting h2 { color: #fbbf24; }
.divider { width: 2px; background: #334155; }
.list { display: flex; flex-direction: column; gap: 1.2vh; overflow: hidden; }
.item { display: flex; align-items: center; gap: 1.4vw; padding: 1.2vh 1.4vw; border-radius: 14px;
  background: #1e293b; border: 1px solid #334155; }
.badge { min-width: 8vw; padding: 0.6vh 0.8vw; border-radius: 10px; text-align: center;
  font-size: 3.4vh; font-weight: 800; background: #334155; }
.ready .badge { background: #166534; color: #dcfce7; }
.waiting .badge { background: #92400e; color: #fef3c7; }
.text { min-width: 0; }
.itemTitle { font-size: 2.6vh; font-weight: 600; }
.itemMeta { font-size: 2vh; color: #94a3b8; margin-top: 0.3vh; }
.empty { text-align: center; color: #64748b; font-size: 2.4vh; padding-top: 4vh; }
.fresh { animation: fresh 1.2s ease-in-out 4; border-color: #38bdf8; }
@keyframes fresh { 50% { background: #0c4a6e; } }
#sub { text-align: center; color: #94a3b8; font-size: 2vh; }
#stale { position: fixed; top: 1.5vh; right: 2vw; padding: 0.8vh 1.2vw; border-radius: 10px;
  background: #7f1d1d; color: #fee2e2; font-size: 2vh; display: none; }
#tap { position: fixed; bottom: 2vh; left: 50%; transform: translateX(-50%); padding: 1vh 2vw;
  border-radius: 12px; background: #1d4ed8; color: #fff; font-size: 2.2vh; border: 0; }
</style>
</head>
<body>
<div id="board">
  <header>
    <div id="brand">Vendello</div>
    <div id="clock">--:--:--</div>
    <div id="title"></div>
  </header>
  <div id="message"></div>
  <div id="content"></div>
  <div id="sub">Экран уведомлений · обновляется автоматически</div>
</div>
<div id="stale"></div>
<button id="tap" type="button">Нажмите, чтобы включить звук и голос</button>
<script>
"use strict";
const token = new URLSearchParams(location.search).get("token") || "";
const feedUrl = "/api/board?token=" + encodeURIComponent(token);
const POLL_MS = 4000, STALE_MS = 10000, REMEMBERED = 4000;
let lastOk = 0, clockOffset = null, mode = null, primed = false, soundOn = false;
let remembered = [], rememberedSet = new Set();

function el(tag, cls, text) {
  const node = document.createElement(tag);
  if (cls) node.className = cls;
  if (text !== undefined) node.textContent = text;
  return node;
}
function money(value) {
  const whole = Math.round(value);
  const digits = String(Math.abs(whole)).replace(/\B(?=(\d{3})+(?!\d))/g, " ");
  return (whole < 0 ? "-" : "") + digits + " ₽";
}
function remember(key) {
  if (rememberedSet.has(key)) return;
  rememberedSet.add(key);
  remembered.push(key);
  if (remembered.length > REMEMBERED) rememberedSet.delete(remembered.shift());
}
function orderItem(o) {
  const meta = [o.items_summary, o.total ? money(o.total) : ""].filter(Boolean).join(" · ");
  return { key: "order:" + o.number + ":" + o.status + ":" + o.changed_at, badge: "№" + o.number,
    state: o.status === "ready" ? "ready" : "waiting", title: "Заказ №" + o.number, meta: meta,
    speak: ["Заказ номер " + o.number + (o.status === "ready" ? " готов" : " в ожидании")] };
}
function taskItem(t) {
  const title = t.title || "Задание";
  const meta = [t.performer ? "→ " + t.performer : "", t.client_name || "", t.status_label]
    .filter(Boolean).join(" · ");
  const speak = ["Задание номер " + t.number, title];
  if (t.performer) speak.push("Ответственный: " + t.performer);
  return { key: "task:" + t.number, badge: "№" + t.number, state: "", title: title, meta: meta,
    headline: "Задание №" + t.number + ": " + title, speak: speak };
}
function row(item, fresh) {
  const node = el("div", "item " + item.state + (fresh ? " fresh" : ""));
  node.appendChild(el("div", "badge", item.badge));
  const text = el("div", "text");
  text.appendChild(el("div", "itemTitle", item.title));
  if (item.meta) text.appendChild(el("div", "itemMeta", item.meta));
  node.appendChild(text);
  return node;
}
function column(id, heading, items, emptyText, fresh) {
  const col = el("div", "col");
  col.id = id;
  col.appendChild(el("h2", "", heading));
  const list = el("div", "list");
  if (!items.length) list.appendChild(el("div", "empty", emptyText));
  items.forEach(item => list.appendChild(row(item, fresh.has(item.key))));
  col.appendChild(list);
  return col;
}
function beep() {
  try {
    const ctx = new (window.AudioContext || window.webkitAudioContext)();
    const osc = ctx.createOscillator(), gain = ctx.createGain();
    osc.frequency.value = 880; gain.gain.value = 0.15;
    osc.connect(gain); gain.connect(ctx.destination);
    osc.start(); osc.stop(ctx.currentTime + 0.25);
  } catch (e) {}
}
function say(phrases) {
  if (!soundOn || !window.speechSynthesis) return;
  const voices = speechSynthesis.getVoices();
  const voice = voices.find(v => /^ru/i.test(v.lang)) || null;
  phrases.forEach(text => {
    const u = new SpeechSynthesisUtterance(text);
    u.lang = "ru-RU";
    if (voice) u.voice = voice;
    speechSynthesis.speak(u);
  });
}
function render(feed) {
  if (feed.mode !== mode) { mode = feed.mode; primed = false; remembered = []; rememberedSet = new Set(); }
  document.getElementById("brand").textContent = feed.brand || "Vendello";
  const items = mode === "orders"
    ? feed.waiting.map(orderItem).concat(feed.ready.map(orderItem))
    : feed.tasks.map(taskItem);
  const fresh = new Set();
  if (primed) {
    // Waiting before ready, lower numbers first, as the desktop board speaks them.
    const news = items.filter(i => !rememberedSet.has(i.key)).reverse();
    news.forEach(i => fresh.add(i.key));
    if (news.length) { if (soundOn) beep(); news.forEach(i => say(i.speak)); }
  }
  items.forEach(i => remember(i.key));
  primed = true;
  const content = document.getElementById("content");
  content.replaceChildren();
  const message = document.getElementById("message");
  const parts = [];
  if (mode === "orders") {
    document.getElementById("title").textContent = "Статус заказов";
    message.style.display = "none";
    content.appendChild(column("colReady", "Готовы к выдаче", feed.ready.map(orderItem), "Пока нет готовых", fresh));
    content.appendChild(el("div", "divider"));
    content.appendChild(column("colWaiting", "В ожидании", feed.waiting.map(orderItem), "Пока нет заказов", fresh));
    if (feed.ready_total) parts.push("готовы: " + feed.ready_total);
    if (feed.waiting_total) parts.push("в ожидании: " + feed.waiting_total);
  } else {
    document.getElementById("title").textContent = "Назначенные задания";
    message.style.display = "";
    const tasks = feed.tasks.map(taskItem);
    message.textContent = tasks.length ? tasks[0].headline : "Ожидание новых заданий";
    content.appendChild(column("colTasks", "", tasks, "Нет активных заданий", fresh));
    if (feed.tasks_total) parts.push("Активных заданий: " + feed.tasks_total);
  }
  document.getElementById("sub").textContent =
    parts.length ? parts.join(" · ") : "Экран уведомлений · обновляется автоматически";
}
)HTML";

// After the feed's script.
constexpr const char* kPageEnd = R"HTML(function tick() {
  if (clockOffset !== null) {
    // The shop's wall-clock time from the server: a TV's own clock and zone are often unset.
    const t = new Date(Date.now() + clockOffset);
    document.getElementById("clock").textContent =
      two(t.getUTCHours()) + ":" + two(t.getUTCMinutes()) + ":" + two(t.getUTCSeconds());
  }
  const stale = document.getElementById("stale");
  const age = Date.now() - lastOk;
  if (!lastOk) { stale.textContent = "нет связи с сервером"; stale.style.display = "block"; }
  else if (age > STALE_MS) { stale.textContent = "обновлено " + Math.round(age / 1000) + " с назад"; stale.style.display = "block"; }
  else stale.style.display = "none";
}
document.getElementById("tap").addEventListener("click", () => {
  soundOn = true;
  document.getElementById("tap").style.display = "none";
  beep();
  say(["Озвучка включена"]);
});
setInterval(tick, 1000);
setInterval(readFeed, POLL_MS);
readFeed();
</script>
</body>
</html>
)HTML";

}  // namespace

const std::string& board_page_html() {
    static const std::string page = kPage + page_feed_script() + kPageEnd;
    return page;
}

}  // namespace vendello::backend
