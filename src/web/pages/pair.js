"use strict";

// The pairing page, only ever shown on this computer: the remote's address with its key, as
// text and as a QR code, for the address the user picks.

const byId = (id) => document.getElementById(id);

let pairing = null;

function showMessage(text) { byId("message").textContent = text; }

function addressOf(host) { return `http://${host}:${pairing.port}/?token=${pairing.key}`; }

// Eight pixels a module, never fewer than the page shows; a margin of four modules, the quiet
// zone a reader needs around the code.
function showCode(text) {
    const code = qrcode(0, "M");
    code.addData(text);
    code.make();
    byId("code").src = code.createDataURL(8, 32);
    byId("address").textContent = text;
}

function showChoice() {
    const choice = byId("choice");
    const kept = choice.value;
    choice.replaceChildren(...pairing.addresses.map((address) => new Option(address, address)));
    if (pairing.addresses.includes(kept))
        choice.value = kept;
    byId("choice-row").hidden = pairing.addresses.length < 2;
}

function show(answer) {
    pairing = answer;
    if (pairing.addresses.length === 0) {
        byId("code").hidden = true;
        byId("address").textContent = "";
        showMessage("This computer has no network address a phone could reach. Connect it to " +
                    "a network and open this page again.");
        return;
    }
    showChoice();
    byId("code").hidden = false;
    showCode(addressOf(byId("choice").value));
}

async function ask(path, options) {
    try {
        const response = await fetch(path, options);
        const answer = await response.json().catch(() => ({}));
        if (!response.ok) {
            showMessage(answer.error || `The server answered ${response.status}.`);
            return null;
        }
        return answer;
    } catch (error) {
        showMessage("The server cannot be reached.");
        return null;
    }
}

async function load() {
    const answer = await ask("/api/pairing");
    if (answer)
        show(answer);
}

async function newKey() {
    const answer = await ask("/api/new-key", {
        method : "POST",
        headers : {"Content-Type" : "application/json"},
        body : "{}",
    });
    if (!answer)
        return;
    show(answer);
    showMessage("A new key is made: the old one no longer works. Scan the new code on each phone.");
}

byId("choice").addEventListener("change", () => showCode(addressOf(byId("choice").value)));
byId("new-key").addEventListener("click", newKey);
load();
