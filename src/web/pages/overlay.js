"use strict";

// The stream overlay: "artist – title" and a progress bar, and the cover beside them and the
// album below the title when asked (cover=left or cover=right, album=show), styled from the
// URL's parameters; always shown, or (show=change) shown on a track change for `seconds` and
// faded out after (at once when the viewer asks for reduced motion). It fills the browser
// source's width unless `width` says otherwise; a line too long for it scrolls back and forth
// or (long=wrap) wraps, and wraps for a viewer who asks for reduced motion.

const byId = (id) => document.getElementById(id);

const SIZE_LIMITS = {
    font : [ 8, 200, 32 ],
    width : [ 100, 3840, null ],
    seconds : [ 1, 3600, 5 ]
};
const COLOUR_DEFAULTS = {
    color : "white",
    bar : "white",
    track : "rgba(255, 255, 255, 0.3)"
};

// Only plain colour forms pass, so a parameter cannot smuggle other CSS into a property.
function colourFrom(text, fallback) {
    if (text === null)
        return fallback;
    if (/^#?([0-9a-fA-F]{3}|[0-9a-fA-F]{6})$/.test(text))
        return text.startsWith("#") ? text : `#${text}`;
    if (/^[a-zA-Z]+$/.test(text))
        return text;
    return fallback;
}

function sizeFrom(text, [ low, high, fallback ]) {
    if (text === null || !/^\d{1,6}$/.test(text))
        return fallback;
    return Math.min(high, Math.max(low, Number(text)));
}

function readSettings(query) {
    const params = new URLSearchParams(query);
    return {
        font : sizeFrom(params.get("font"), SIZE_LIMITS.font),
        width : sizeFrom(params.get("width"), SIZE_LIMITS.width),
        color : colourFrom(params.get("color"), COLOUR_DEFAULTS.color),
        bar : colourFrom(params.get("bar"), COLOUR_DEFAULTS.bar),
        track : colourFrom(params.get("track"), COLOUR_DEFAULTS.track),
        hideWhenStopped : params.get("hide") === "stopped",
        onChangeOnly : params.get("show") === "change",
        seconds : sizeFrom(params.get("seconds"), SIZE_LIMITS.seconds),
        cover : [ "left", "right" ].includes(params.get("cover")) ? params.get("cover") : "none",
        album : params.get("album") === "show",
        wraps : params.get("long") === "wrap",
    };
}

function applySettings(settings) {
    const overlay = byId("overlay");
    overlay.style.width = settings.width === null ? "" : `${settings.width}px`;
    overlay.style.fontSize = `${settings.font}px`;
    overlay.style.color = settings.color;
    byId("bar").style.backgroundColor = settings.track;
    byId("fill").style.backgroundColor = settings.bar;
    overlay.classList.toggle("on-change", settings.onChangeOnly);
    overlay.classList.toggle("cover-right", settings.cover === "right");
}

// What makes a new track: another file or another place in the list (the first one the
// overlay sees counts too, so a scene that opens shows what plays).
let shownTrack = null;
let fadeTimer = 0;

function showForAWhile(status, settings) {
    const track = status.state === null ? null : `${status.track}\n${status.file}`;
    if (track === shownTrack)
        return;
    shownTrack = track;
    if (track === null)
        return;
    const overlay = byId("overlay");
    overlay.classList.add("shown");
    clearTimeout(fadeTimer);
    fadeTimer = setTimeout(() => overlay.classList.remove("shown"), settings.seconds * 1000);
}

// The picture is asked for again only when its version changes; the browser keeps it.
function showCover(status, settings) {
    const cover = byId("cover");
    const version = settings.cover !== "none" && status.cover ? status.cover : null;
    if (version && cover.dataset.version !== version)
        cover.src = `/api/cover?v=${encodeURIComponent(version)}`;
    cover.dataset.version = version || "";
    cover.hidden = !version;
}

function albumText(status) {
    if (!status.album)
        return "";
    return status.year ? `${status.album} (${status.year})` : status.album;
}

// A line wider than its box scrolls at this pace (in its own font's em), and rests at each end.
const SCROLL_EM_PER_SECOND = 2.5;
const SCROLL_MOVING_SHARE = 0.7; // of each pass; the keyframes in overlay.css rest for the rest
const reducedMotion = window.matchMedia("(prefers-reduced-motion: reduce)");

function fitLine(line) {
    const text = line.querySelector(".text");
    const overflow = text.getBoundingClientRect().width - line.clientWidth;
    const scrolls = !byId("overlay").classList.contains("wraps") && overflow > 0.5;
    line.classList.toggle("scrolls", scrolls);
    if (!scrolls)
        return;
    const pixelsPerSecond = SCROLL_EM_PER_SECOND * parseFloat(getComputedStyle(line).fontSize);
    const seconds = overflow / pixelsPerSecond / SCROLL_MOVING_SHARE;
    line.style.setProperty("--scroll-distance", `${-Math.ceil(overflow)}px`);
    line.style.setProperty("--scroll-seconds", `${seconds.toFixed(2)}s`);
}

function fitLines(settings) {
    byId("overlay").classList.toggle("wraps", settings.wraps || reducedMotion.matches);
    for (const line of document.querySelectorAll(".line"))
        fitLine(line);
}

// A new text starts from its first letter: the line stops scrolling until it is fitted again.
function setLineText(id, text) {
    const element = byId(id);
    if (element.textContent === text)
        return false;
    element.textContent = text;
    element.parentElement.hidden = text === "";
    element.parentElement.classList.remove("scrolls");
    return true;
}

function nowPlayingText(status) {
    const title = status.title || (status.file || "").split(/[\\/]/).pop();
    return status.artist ? `${status.artist} – ${title}` : title;
}

// The latest status and when it came, so the bar can move by the clock between events.
let latest = {state : null};
let receivedAt = 0;

function positionNow() {
    if (latest.state !== "Playing")
        return latest.position_ms || 0;
    return Math.min(latest.length_ms, latest.position_ms + (performance.now() - receivedAt));
}

function drawBar() {
    const length = latest.length_ms || 0;
    const percent = length > 0 ? Math.min(100, (positionNow() / length) * 100) : 0;
    byId("fill").style.width = `${percent}%`;
    byId("bar").setAttribute("aria-valuenow", String(Math.round(percent)));
}

function showStatus(status, settings) {
    if (settings.onChangeOnly)
        showForAWhile(status, settings);
    latest = status;
    receivedAt = performance.now();
    const present = status.state !== null;
    const title = present ? nowPlayingText(status) : "";
    const album = present && settings.album ? albumText(status) : "";
    const changed = [ setLineText("now-playing", title), setLineText("album", album) ];
    showCover(status, settings);
    if (changed.includes(true))
        fitLines(settings);
    const hidden = settings.hideWhenStopped && (!present || status.state === "Stopped");
    byId("overlay").style.visibility = hidden ? "hidden" : "visible";
    drawBar();
}

function animate() {
    if (latest.state === "Playing")
        drawBar();
    requestAnimationFrame(animate);
}

function start() {
    const settings = readSettings(window.location.search);
    applySettings(settings);
    showStatus({state : null}, settings);
    // A line's box changes with the browser source and the cover beside it, its text with the
    // font once loaded.
    const resized = new ResizeObserver(() => fitLines(settings));
    for (const element of document.querySelectorAll(".line, .line > .text"))
        resized.observe(element);
    reducedMotion.addEventListener("change", () => fitLines(settings));
    document.fonts.ready.then(() => fitLines(settings));
    const events = new EventSource("/api/events");
    events.addEventListener("message", (event) => showStatus(JSON.parse(event.data), settings));
    requestAnimationFrame(animate);
}

start();
