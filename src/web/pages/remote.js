"use strict";

// The phone remote: shows the status the server streams and turns each control into one command.

const byId = (id) => document.getElementById(id);

// A slider the user is holding is not moved by the stream under their finger.
const held = new Set();
let shownTrackListKey = null;

function showMessage(text) { byId("message").textContent = text; }

async function sendCommand(command, value) {
    const body = value === undefined ? {command} : {command, value};
    try {
        const response = await fetch("/api/command", {
            method : "POST",
            headers : {"Content-Type" : "application/json"},
            body : JSON.stringify(body),
        });
        const answer = await response.json().catch(() => ({}));
        if (!response.ok) {
            showMessage(answer.error || `The server answered ${response.status}.`);
            return;
        }
        showMessage("");
        showStatus(answer);
    } catch (error) {
        showMessage("The server cannot be reached.");
    }
}

function secondsOf(milliseconds) { return Math.floor((milliseconds || 0) / 1000); }

function timeText(seconds) {
    const hours = Math.floor(seconds / 3600);
    const minutes = Math.floor(seconds / 60) % 60;
    const rest = String(seconds % 60).padStart(2, "0");
    return hours > 0 ? `${hours}:${String(minutes).padStart(2, "0")}:${rest}`
                     : `${minutes}:${rest}`;
}

function setSlider(slider, value, max) {
    if (held.has(slider))
        return;
    slider.max = String(max);
    slider.value = String(value);
}

function showProgress(status) {
    const progress = byId("progress");
    setSlider(progress, secondsOf(status.position_ms), secondsOf(status.length_ms));
    byId("position").textContent = status.position;
    byId("length").textContent = status.length;
    progress.setAttribute("aria-valuetext", `${status.position} of ${status.length}`);
}

function showVolume(status) {
    setSlider(byId("volume"), status.volume, 100);
    if (!held.has(byId("volume")))
        byId("volume-value").textContent = String(status.volume);
    byId("mute").setAttribute("aria-pressed", String(status.mute === "on"));
}

function showModes(status) {
    byId("repeat").value = status.repeat || "";
    byId("random").value = status.random || "";
}

// The button shows what a press will do: pause what plays, else play.
function showPlayPause(state) {
    const pauses = state === "Playing";
    byId("play-icon").toggleAttribute("hidden", pauses);
    byId("pause-icon").toggleAttribute("hidden", !pauses);
    const name = pauses ? "Pause" : "Play";
    byId("play-pause-name").textContent = name;
    byId("play-pause").title = name; // the tooltip, for a mouse
}

function showPlayerPresence(present) {
    byId("no-player").hidden = present;
    byId("controls").disabled = !present;
    byId("progress").disabled = !present;
}

// The album and its year, as far as the playing file tells them.
function albumText(status) {
    if (!status.album)
        return "";
    return status.year ? `${status.album} (${status.year})` : status.album;
}

// The picture is asked for again only when its version changes; the browser keeps it.
function showCover(version) {
    const cover = byId("cover");
    if (version && cover.dataset.version !== version)
        cover.src = `/api/cover?v=${encodeURIComponent(version)}`;
    cover.dataset.version = version || "";
    cover.hidden = !version;
}

function showStatus(status) {
    const present = status.state !== null;
    showPlayerPresence(present);
    showPlayPause(status.state);
    byId("album").textContent = present ? albumText(status) : "";
    showCover(present ? status.cover : null);
    if (!present) {
        byId("state").textContent = "No player";
        byId("title").textContent = "";
        byId("artist").textContent = "";
        showProgress({position_ms : 0, length_ms : 0, position : "0:00", length : "0:00"});
        shownTrackListKey = null;
        showTrackList([], null);
        return;
    }
    byId("state").textContent = status.state;
    byId("title").textContent = status.title || status.file.split(/[\\/]/).pop();
    byId("artist").textContent = status.artist;
    showProgress(status);
    showVolume(status);
    showModes(status);
    refreshTrackList(status);
    markCurrentTrack(status.track);
}

function refreshTrackList(status) {
    const key = `${status.tracks}\n${status.file}`;
    if (key === shownTrackListKey)
        return;
    shownTrackListKey = key;
    fetch("/api/tracks")
        .then((response) => {
            if (!response.ok)
                throw new Error(`GET /api/tracks answered ${response.status}`);
            return response.json();
        })
        .then((answer) => {
            if (key === shownTrackListKey)
                showTrackList(answer.tracks, status.track);
        })
        .catch(() => {
            // The next status event asks again.
            shownTrackListKey = null;
            showMessage("The track list cannot be read.");
        });
}

function showTrackList(texts, current) {
    const list = byId("tracks");
    list.replaceChildren(...texts.map((text, index) => trackItem(text, index + 1)));
    markCurrentTrack(current);
}

function trackItem(text, number) {
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = text;
    button.dataset.track = String(number);
    const item = document.createElement("li");
    item.append(button);
    return item;
}

function markCurrentTrack(current) {
    for (const button of byId("tracks").querySelectorAll("button")) {
        if (Number(button.dataset.track) === current)
            button.setAttribute("aria-current", "true");
        else
            button.removeAttribute("aria-current");
    }
}

function wireButtons() {
    for (const name of ["previous", "play-pause", "stop", "next", "rewind", "ff", "launch"])
        byId(name).addEventListener("click", () => sendCommand(name));
    byId("mute").addEventListener("click", () => {
        const muted = byId("mute").getAttribute("aria-pressed") === "true";
        sendCommand("mute", muted ? "off" : "on");
    });
    byId("tracks").addEventListener("click", (event) => {
        const button = event.target.closest("button[data-track]");
        if (button)
            sendCommand("play", Number(button.dataset.track));
    });
}

// A slider sends once, when it is let go (or on each arrow key), not on every pixel of a drag.
function wireSlider(slider, command, onInput) {
    slider.addEventListener("pointerdown", () => held.add(slider));
    slider.addEventListener("pointerup", () => held.delete(slider));
    slider.addEventListener("pointercancel", () => held.delete(slider));
    slider.addEventListener("input", () => {
        held.add(slider);
        onInput(Number(slider.value));
    });
    slider.addEventListener("change", () => {
        held.delete(slider);
        sendCommand(command, Number(slider.value));
    });
}

function wireControls() {
    wireButtons();
    wireSlider(byId("progress"), "seek", (seconds) => {
        const text = `${timeText(seconds)} of ${byId("length").textContent}`;
        byId("progress").setAttribute("aria-valuetext", text);
        byId("position").textContent = timeText(seconds);
    });
    wireSlider(byId("volume"), "volume",
               (volume) => { byId("volume-value").textContent = String(volume); });
    byId("repeat").addEventListener("change", (event) => sendCommand("repeat", event.target.value));
    byId("random").addEventListener("change", (event) => sendCommand("random", event.target.value));
}

function listen() {
    const events = new EventSource("/api/events");
    events.addEventListener("message", (event) => showStatus(JSON.parse(event.data)));
    events.addEventListener("open", () => showMessage(""));
    // EventSource tries again by itself after a lost connection, but not after a refusal:
    // then the status says whether the key is no longer taken (a new key was made on the
    // computer), and only pairing again helps.
    events.addEventListener("error", () => {
        byId("state").textContent = "Connecting…";
        if (events.readyState !== EventSource.CLOSED) {
            showMessage("Lost the server; trying again.");
            return;
        }
        fetch("/api/status")
            .then((response) => showMessage(response.status === 401 ? keyChangedText
                                                                    : refusedText))
            .catch(() => showMessage(refusedText));
    });
}

const keyChangedText = "The key of this remote was changed on the computer, so it no longer " +
                       "works here. Pair again: on the computer, choose Phone remote, then Show " +
                       "phone link… in the Quavera tray icon's menu, and scan the code.";
const refusedText = "The server refused the live status; open the page's address again.";

// Space plays or pauses, the arrows go to the previous or next track and change the volume,
// unless a field or list has the focus and wants the key itself (and Space on a button presses
// that button).
const shortcuts = {
    " " : () => sendCommand("play-pause"),
    "ArrowLeft" : () => sendCommand("previous"),
    "ArrowRight" : () => sendCommand("next"),
    "ArrowUp" : () => sendCommand("volume-up"),
    "ArrowDown" : () => sendCommand("volume-down"),
};

function wantsKey(element, key) {
    if (element === null || element === document.body)
        return false;
    if (element.closest("input, select, textarea, ol, [contenteditable]") !== null)
        return true;
    return key === " " && element.closest("button") !== null;
}

function wireShortcuts() {
    document.addEventListener("keydown", (event) => {
        const shortcut = shortcuts[event.key];
        if (!shortcut || event.ctrlKey || event.altKey || event.metaKey || event.repeat ||
            wantsKey(document.activeElement, event.key) || byId("controls").disabled)
            return;
        event.preventDefault();
        shortcut();
    });
}

wireControls();
wireShortcuts();
listen();
