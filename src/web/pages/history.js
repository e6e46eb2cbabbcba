"use strict";

// The listening history: the listens of today, this week or all time, page by page or those
// holding a text, and the most played of the last 7 or 30 days or of all time. Days and weeks
// are this device's own: they start at its local midnight, and a week on Monday.

const byId = (id) => document.getElementById(id);
const pageSize = 50;
const topSize = 10;
const day = 86400;

const keyChangedText = "The key of this page was changed on the computer, so it no longer " +
                       "works here. Pair again: on the computer, choose Phone remote, then Show " +
                       "phone link… in the Quavera tray icon's menu, and scan the code.";

// A later request replaces what an earlier one would show: only the newest answer is shown.
const latest = {
    listens : 0,
    tops : 0
};
let shownListens = 0;

function showMessage(text) { byId("message").textContent = text; }

function secondsOf(date) { return Math.floor(date.getTime() / 1000); }

function startOfToday() {
    const today = new Date();
    today.setHours(0, 0, 0, 0);
    return today;
}

function startOfWeek() {
    const monday = startOfToday();
    monday.setDate(monday.getDate() - (monday.getDay() + 6) % 7);
    return monday;
}

const listenPeriods = {
    today : {since : () => secondsOf(startOfToday()), words : "today"},
    week : {since : () => secondsOf(startOfWeek()), words : "this week"},
    all : {since : () => null, words : "in all"},
};

function topSince(days) {
    return days === "all" ? null : secondsOf(new Date()) - Number(days) * day;
}

function chosen(name) { return document.querySelector(`input[name="${name}"]:checked`).value; }

function query(parameters) {
    const kept = Object.entries(parameters).filter(([, value ]) => value !== null && value !== "");
    return new URLSearchParams(kept).toString();
}

async function getJson(path) {
    const response = await fetch(path);
    const answer = await response.json().catch(() => ({}));
    if (response.status === 401)
        throw new Error(keyChangedText);
    if (!response.ok)
        throw new Error(answer.error || `The server answered ${response.status}.`);
    return answer;
}

const timeFormat = new Intl.DateTimeFormat(undefined, {dateStyle : "medium", timeStyle : "short"});

function listenItem(listen) {
    const item = document.createElement("li");
    const when = document.createElement("time");
    when.dateTime = listen.listened_at_utc;
    when.textContent = timeFormat.format(new Date(listen.listened_at * 1000));
    const title = document.createElement("strong");
    title.textContent = listen.title;
    const by = document.createElement("span");
    by.className = "by";
    by.textContent = listen.album ? `${listen.artist} · ${listen.album}` : listen.artist;
    item.append(when, title, by);
    return item;
}

function countText(total, search, period) {
    const listens = total === 1 ? "1 listen" : `${total} listens`;
    const holding = search ? ` holding “${search}”` : "";
    return `${listens}${holding} ${listenPeriods[period].words}`;
}

async function showListens(more) {
    const asked = ++latest.listens;
    const period = chosen("listens-period");
    const search = byId("search-text").value.trim();
    const offset = more ? shownListens : 0;
    try {
        const answer = await getJson("/api/history?" + query({
                                         since : listenPeriods[period].since(),
                                         limit : pageSize,
                                         offset,
                                         search,
                                     }));
        if (asked !== latest.listens)
            return;
        const list = byId("listens");
        const items = answer.listens.map(listenItem);
        if (more)
            list.append(...items);
        else
            list.replaceChildren(...items);
        shownListens = offset + answer.listens.length;
        byId("listens-count").textContent = countText(answer.total, search, period);
        byId("more").hidden = shownListens >= answer.total;
        showMessage("");
    } catch (error) {
        if (asked === latest.listens)
            showMessage(error.message);
    }
}

function topItem(text, detail, listens) {
    const item = document.createElement("li");
    const name = document.createElement("span");
    name.className = "name";
    name.textContent = text;
    const count = document.createElement("span");
    count.className = "plays";
    count.textContent = listens === 1 ? "1 play" : `${listens} plays`;
    item.append(name);
    if (detail) {
        const by = document.createElement("span");
        by.className = "by";
        by.textContent = detail;
        item.append(by);
    }
    item.append(count);
    return item;
}

function showTop(id, items) {
    const list = byId(id);
    if (items.length === 0) {
        const none = document.createElement("li");
        none.className = "none";
        none.textContent = "Nothing played yet";
        list.replaceChildren(none);
        return;
    }
    list.replaceChildren(...items);
}

async function showTops() {
    const asked = ++latest.tops;
    try {
        const top = await getJson("/api/history/top?" +
                                  query({since : topSince(chosen("top-period")), limit : topSize}));
        if (asked !== latest.tops)
            return;
        showTop("top-artists", top.artists.map((a) => topItem(a.artist, "", a.listens)));
        showTop("top-tracks", top.tracks.map((t) => topItem(t.title, t.artist, t.listens)));
        showTop("top-albums", top.albums.map((a) => topItem(a.album, a.artist, a.listens)));
    } catch (error) {
        if (asked === latest.tops)
            showMessage(error.message);
    }
}

function wire() {
    for (const input of document.querySelectorAll('input[name="listens-period"]'))
        input.addEventListener("change", () => showListens(false));
    for (const input of document.querySelectorAll('input[name="top-period"]'))
        input.addEventListener("change", showTops);
    byId("search").addEventListener("submit", (event) => {
        event.preventDefault();
        showListens(false);
    });
    byId("more").addEventListener("click", () => showListens(true));
    // What was played meanwhile shows when the page is looked at again.
    document.addEventListener("visibilitychange", () => {
        if (document.visibilityState === "visible") {
            showListens(false);
            showTops();
        }
    });
}

wire();
showListens(false);
showTops();
