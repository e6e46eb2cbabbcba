"use strict";

// The stream overlay: "artist – title" and a progress bar, and the cover beside them when asked
// (cover=left or cover=right), styled from the URL's parameters; always shown, or (show=change)
// shown on a track change for `seconds` and faded out after (at once when the viewer asks for
// reduced motion).

const byId = (id) => document.getElementById(id);

const SIZE_LIMITS = {
    font : [ 8, 200, 32 ],
    width : [ 100, 3840, 600 ],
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
    };
}

function applySettings(settings) {
    const overlay = byId("overlay");
    overlay.style.width = `${settings.width}px`;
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
    byId("now-playing").textContent = present ? nowPlayingText(status) : "";
    showCover(status, settings);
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
    const events = new EventSource("/api/events");
    events.addEventListener("message", (event) => showStatus(JSON.parse(event.data), settings));
    requestAnimationFrame(animate);
}

start();
