#include "backend/http/display_page.h"

#include "backend/http/page_feed_script.h"

namespace vendello::backend {

namespace {

// Every text the page shows is put in with textContent, never as markup. The colours follow the
// device's own light or dark setting.
constexpr const char* kPage = R"HTML(<!DOCTYPE html>
<html lang="ru">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="referrer" content="no-referrer">
<title>Экран покупателя — Vendello</title>
<style>
:root { --bg: #f1f5f9; --card: #ffffff; --ink: #0f172a; --muted: #64748b; --line: #e2e8f0;
  --accent: #2563eb; --good: #16a34a; }
@media (prefers-color-scheme: dark) {
  :root { --bg: #0b0f19; --card: #111827; --ink: #f8fafc; --muted: #94a3b8; --line: #1f2937;
    --accent: #60a5fa; --good: #4ade80; }
}
* { box-sizing: border-box; }
html, body { margin: 0; height: 100%; background: var(--bg); color: var(--ink);
  font-family: "Inter", "Segoe UI", "DejaVu Sans", sans-serif; }
#screen { display: flex; flex-direction: column; height: 100%; padding: 3vh 4vw; gap: 2vh; }
#brand { text-align: center; font-size: 4vh; font-weight: 700; color: var(--muted); }
.page { flex: 1; min-height: 0; display: none; flex-direction: column; gap: 2vh; }
.page.shown { display: flex; }
#idle, #thanks { justify-content: center; align-items: center; text-align: center; }
#clock { font-size: 16vh; font-weight: 700; letter-spacing: 0.04em; }
#welcome { font-size: 4vh; color: var(--muted); }
#thanksText { font-size: 8vh; font-weight: 800; color: var(--good); }
#thanksTotal { font-size: 6vh; font-weight: 700; }
#lines { flex: 1; min-height: 0; overflow: hidden; display: flex; flex-direction: column;
  justify-content: flex-end; gap: 1vh; }
.line { display: flex; gap: 2vw; align-items: baseline; padding: 1.4vh 2vw; border-radius: 14px;
  background: var(--card); border: 1px solid var(--line); }
.name { flex: 1; min-width: 0; font-size: 3.6vh; font-weight: 600; overflow-wrap: anywhere; }
.qty { font-size: 3vh; color: var(--muted); white-space: nowrap; }
.sum { font-size: 3.6vh; font-weight: 700; white-space: nowrap; }
#totals { background: var(--card); border: 1px solid var(--line); border-radius: 18px;
  padding: 2vh 2.5vw; display: flex; flex-direction: column; gap: 0.8vh; }
.row { display: flex; justify-content: space-between; font-size: 3.4vh; color: var(--muted); }
.row.pay { font-size: 7vh; font-weight: 800; color: var(--ink); }
.row.change { color: var(--good); font-weight: 700; }
#stale { position: fixed; top: 1.5vh; right: 2vw; padding: 0.8vh 1.2vw; border-radius: 10px;
  background: #7f1d1d; color: #fee2e2; font-size: 2vh; display: none; }
</style>
</head>
<body>
<div id="screen">
  <div id="brand">Vendello</div>
  <div id="idle" class="page shown">
    <div id="clock">--:--</div>
    <div id="welcome">Добро пожаловать!</div>
  </div>
  <div id="receipt" class="page">
    <div id="lines"></div>
    <div id="totals"></div>
  </div>
  <div id="thanks" class="page">
    <div id="thanksText">Спасибо за покупку!</div>
    <div id="thanksTotal"></div>
  </div>
</div>
<div id="stale"></div>
<script>
"use strict";
const params = new URLSearchParams(location.search);
const token = params.get("token") || "";
const till = /^\d{1,2}$/.test(params.get("till") || "") ? params.get("till") : "1";
const feedUrl = "/api/display/" + till + "?token=" + encodeURIComponent(token);
const POLL_MS = 600, STALE_MS = 8000;
let lastOk = 0, clockOffset = null;

function el(tag, cls, text) {
  const node = document.createElement(tag);
  if (cls) node.className = cls;
  if (text !== undefined) node.textContent = text;
  return node;
}
function money(value) {
  const kopecks = Math.round(Math.abs(value) * 100);
  const whole = Math.floor(kopecks / 100), part = kopecks % 100;
  const digits = String(whole).replace(/\B(?=(\d{3})+(?!\d))/g, " ");
  return digits + (part ? "," + String(part).padStart(2, "0") : "") + " ₽";
}
function qty(value) { return String(Math.round(value * 1000) / 1000).replace(".", ","); }
function row(cls, label, value) {
  const node = el("div", "row " + cls);
  node.appendChild(el("span", "", label));
  node.appendChild(el("span", "", value));
  return node;
}
function show(id) {
  document.querySelectorAll(".page").forEach(p => p.classList.toggle("shown", p.id === id));
}
function render(feed) {
  document.getElementById("brand").textContent = feed.brand || "Vendello";
  const d = feed.display || {};
  if (d.state === "thanks") {
    document.getElementById("thanksTotal").textContent = "Итого: " + money(d.to_pay || 0);
    show("thanks");
    return;
  }
  if (d.state !== "receipt" || !(d.lines || []).length) { show("idle"); return; }
  const lines = document.getElementById("lines");
  lines.replaceChildren();
  d.lines.forEach(l => {
    const node = el("div", "line");
    node.appendChild(el("div", "name", l.name));
    node.appendChild(el("div", "qty", qty(l.qty) + " × " + money(l.price)));
    node.appendChild(el("div", "sum", money(l.total)));
    lines.appendChild(node);
  });
  const totals = document.getElementById("totals");
  totals.replaceChildren();
  totals.appendChild(row("", "Сумма товаров", money(d.goods_total)));
  if (d.discount > 0) totals.appendChild(row("", "Скидка", money(d.discount)));
  totals.appendChild(row("pay", "К оплате", money(d.to_pay)));
  if (d.received > 0) {
    totals.appendChild(row("", "Получено", money(d.received)));
    totals.appendChild(row("change", "Сдача", money(d.change)));
  }
  show("receipt");
}
)HTML";

// After the feed's script.
constexpr const char* kPageEnd = R"HTML(function tick() {
  if (clockOffset !== null) {
    // The shop's wall-clock time from the server: a tablet's own clock is often unset.
    const t = new Date(Date.now() + clockOffset);
    document.getElementById("clock").textContent = two(t.getUTCHours()) + ":" + two(t.getUTCMinutes());
  }
  const stale = document.getElementById("stale");
  const off = !lastOk || Date.now() - lastOk > STALE_MS;
  stale.textContent = "нет связи с кассой";
  stale.style.display = off ? "block" : "none";
}
async function poll() {
  await readFeed();
  setTimeout(poll, POLL_MS);
}
setInterval(tick, 1000);
poll();
</script>
</body>
</html>
)HTML";

}  // namespace

const std::string& display_page_html() {
    static const std::string page = kPage + page_feed_script() + kPageEnd;
    return page;
}

}  // namespace vendello::backend
