// The Mesh Kneader workbench page: the palette, the rendered document with
// its meshes drawn over it, and the editing around them (see editing.js and
// panels.js). Every change goes to mkhost (host/app/workbench.h has the HTTP
// API); the page keeps no document of its own, only the scene and picture it
// last fetched, and fetches them again only when the revision changes.
//
// Changes are sent one at a time in the order they were made: a change made
// while another is on its way waits in the queue, it is never dropped. After
// a change the page fetches the scene of only the art the change names (its
// answer's "changed"), and the whole scene when it cannot tell.
'use strict';

const $ = (id) => document.getElementById(id);

const page = {
  state: null,         // GET /api/state, or the state of the last answer
  scene: null,         // GET /api/scene, indexed (scene.js)
  shownRevision: null, // the revision the scene and the picture show
  view: null,          // {x0, y0, x1, y1}: the document rectangle the canvas shows
  fixedView: null,     // the view kept across changes; null fits the art again
  requestedView: null, // ?view=X0,Y0,X1,Y1 of the address, until the user zooms or pans
  viewSize: null,      // the stage size, in CSS pixels, the view was drawn for
  pictureUrl: null,
  pixels: null,        // the picture in a canvas, for the eyedropper
  queue: Promise.resolve(),
  waiting: 0,          // changes queued or on their way
  refreshing: false,
  refreshAgain: false,
  refreshForced: false,
  dirty: {all: true, uids: new Set()},  // what changed since the scene shown
  previewed: [],  // uids of the art the change on its way was previewed on
};

// Notes what a change answer says it changed. A change that bumped the
// revision without naming any art (art removed or restacked), or that names
// nothing at all, makes the page fetch the whole scene.
// The art a drag was drawn on is fetched again in any case.
function noteChange(answer) {
  const before = page.state && page.state.revision, after = answer.state && answer.state.revision;
  if (!Array.isArray(answer.changed) || (!answer.changed.length && before !== after)) page.dirty.all = true;
  else for (const uid of answer.changed) page.dirty.uids.add(uid);
  for (const uid of page.previewed) page.dirty.uids.add(uid);
  if (page.previewed.length) page.refreshForced = true;
  page.previewed = [];
}

// The scene shown is out of date, whatever the revision says (a preview was
// drawn on it, or the view changed).
function invalidate() {
  page.refreshForced = true;
  page.dirty.all = true;
}

// --- talking to mkhost ------------------------------------------------------

class ApiRefusal extends Error {
  constructor(message, status, answer) {
    super(message);
    this.status = status;
    this.answer = answer;
  }
}

async function api(path, body) {
  const options = body === undefined ? {} : {
    method: 'POST',
    headers: {'Content-Type': 'application/json'},
    body: JSON.stringify(body),
  };
  let response;
  try {
    response = await fetch(path, options);
  } catch (e) {
    throw new ApiRefusal(`cannot reach mkhost (${e.message})`, 0, {});
  }
  const type = response.headers.get('Content-Type') || '';
  const answer = type.startsWith('application/json') ? await response.json().catch(() => ({})) : {};
  if (answer.dialogs) showDialogs(answer.dialogs);
  if (response.ok && body !== undefined) noteChange(answer);
  if (answer.state) applyState(answer.state);
  if (!response.ok) {
    const why = answer.error || (response.status === 413 ? 'the request is too large' : `${response.status} ${response.statusText}`);
    throw new ApiRefusal(why, response.status, answer);
  }
  return answer;
}

// True when nothing is queued or on its way and the canvas shows the state's
// revision: what the browser tests wait for.
window.workbenchIdle = () => page.waiting === 0 && !page.refreshing && page.state !== null &&
  page.shownRevision !== null && page.shownRevision === page.state.revision;

function showPending() {
  const busy = page.waiting > 0 || page.refreshing;
  document.body.dataset.pending = String(page.waiting + (page.refreshing ? 1 : 0));
  $('palette').classList.toggle('busy', page.waiting > 0);
  $('stage').classList.toggle('waiting', busy);
}

// Queues one change; resolves to the answer, or to null when it was refused
// (the reason is shown). options.quiet: no status line; options.onRefusal(e):
// called instead of showing the refusal, may return a replacement answer.
function change(what, path, body, options = {}) {
  ++page.waiting;
  showPending();
  const run = async () => {
    try {
      page.previewed = options.previewed || [];
      const answer = await api(path, body);
      if (!options.quiet) status(describe(what, answer));
      if (answer.handlesLeft) message(`host handles still alive after ${what}:${answer.handlesLeft}`, 'error');
      return answer;
    } catch (e) {
      if (options.onRefusal && e instanceof ApiRefusal) {
        const handled = await options.onRefusal(e);
        if (handled !== undefined) return handled;
      }
      refused(what, e.message);
      invalidate();  // a preview drawn for it is taken back
      return null;
    } finally {
      --page.waiting;
      showPending();
      refresh();
    }
  };
  const result = page.queue.then(run, run);
  page.queue = result.catch(() => null);
  return result;
}

function refused(what, why) {
  status(`${what}: ${why}`, true);
  message(`${what}: ${why}`, 'error');
}

function describe(what, answer) {
  if (answer.picked !== undefined) return answer.picked ? `selected ${answer.picked}` : 'nothing there: selection cleared';
  if (answer.changed === false || (Array.isArray(answer.changed) && !answer.changed.length))
    return `${what}: the document did not change`;
  if (answer.saved) return `saved ${answer.saved}`;
  return what;
}

// Brings the scene and the picture up to the state's revision; one refresh
// at a time, another one after it when something changed meanwhile.
async function refresh(force = false) {
  if (force) invalidate();
  if (page.refreshing) {
    page.refreshAgain = true;
    return;
  }
  page.refreshing = true;
  showPending();
  try {
    do {
      page.refreshAgain = false;
      const wanted = page.state ? page.state.revision : undefined;
      if (!page.refreshForced && wanted !== undefined && wanted === page.shownRevision) continue;
      page.refreshForced = false;
      await redraw();
    } while (page.refreshAgain);
  } catch (e) {
    page.dirty.all = true;  // what the failed redraw was to fetch is still to be fetched
    status(`cannot show the document: ${e.message}`, true);
  } finally {
    page.refreshing = false;
    showPending();
  }
}

// Fetches the picture and the scene of the current view together, and shows
// them once both are here.
async function redraw() {
  const {width, height} = stageSize();
  // Device pixels, at most 4096 a side (the server's bound), one factor for both sides.
  const scale = Math.min(window.devicePixelRatio || 1, 2, 4096 / width, 4096 / height);
  const params = new URLSearchParams({
    width: Math.max(1, Math.round(width * scale)),
    height: Math.max(1, Math.round(height * scale)),
  });
  const v = page.fixedView || page.requestedView;
  if (v) params.set('view', [v.x0, v.y0, v.x1, v.y1].join(','));
  const sceneParams = new URLSearchParams({max: 20000});
  if (v) sceneParams.set('view', [v.x0, v.y0, v.x1, v.y1].join(','));
  const dirty = page.dirty;
  page.dirty = {all: false, uids: new Set()};
  const [picture, scene, state] = await Promise.all([
    fetch(`/api/render.png?${params}`).then(async (response) => {
      if (!response.ok) {
        const answer = await response.json().catch(() => ({}));
        throw new Error(answer.error || response.statusText);
      }
      return {blob: await response.blob(), view: response.headers.get('X-Mk-View').split(' ').map(Number)};
    }),
    fetchScene(sceneParams, dirty).catch((e) => {
      page.dirty.all = true;
      status(`the mesh overlay cannot be drawn: ${e.message}`, true);
      return indexScene({revision: page.state && page.state.revision, art: []});
    }),
    page.state && page.state.revision !== undefined ? Promise.resolve(null) : api('/api/state'),
  ]);
  if (state) applyState(state);
  const [x0, y0, x1, y1] = picture.view;
  page.view = {x0, y0, x1, y1};
  page.viewSize = {width, height};
  page.fixedView = page.requestedView ? null : page.view;  // the view stays put while operations change the art
  page.scene = scene;
  page.shownRevision = scene.revision !== undefined ? scene.revision : page.state && page.state.revision;
  document.body.dataset.revision = String(page.shownRevision);
  document.body.dataset.view = [x0, y0, x1, y1].join(' ');
  if (page.pictureUrl) URL.revokeObjectURL(page.pictureUrl);
  page.pictureUrl = URL.createObjectURL(picture.blob);
  page.pixels = null;
  const img = $('picture');
  await new Promise((resolve) => {
    img.onload = img.onerror = resolve;
    img.src = page.pictureUrl;
  });
  drawMarks();
  sceneChanged();
}

// The scene with the art named in dirty fetched again, the rest kept; the
// whole scene when anything else may have changed.
async function fetchScene(params, dirty) {
  const shown = page.scene ? new Set(page.scene.art.map((a) => a.uid)) : null;
  const some = !dirty.all && shown && dirty.uids.size > 0 && [...dirty.uids].every((uid) => shown.has(uid));
  if (some) {
    const only = new URLSearchParams(params);
    only.set('uids', [...dirty.uids].join(','));
    const fresh = await api(`/api/scene?${only}`);
    const byUid = new Map(fresh.art.map((a) => [a.uid, a]));
    if ([...dirty.uids].every((uid) => byUid.has(uid)))  // none of them was removed
      return indexScene({revision: fresh.revision, art: page.scene.art.map((a) => byUid.get(a.uid) || a)});
  }
  return indexScene(await api(`/api/scene?${params}`));
}

// --- state, messages, dialogs ---------------------------------------------

function applyState(state) {
  page.state = state;
  $('undo').disabled = !state.canUndo;
  $('redo').disabled = !state.canRedo;
  $('save').disabled = !state.canSave || !(state.modified || state.fileChanged);
  $('save').title = state.canSave ? 'Save to the file (Ctrl+S)' : 'No file: mkhost serve was started without one';
  const file = $('file');
  file.textContent = state.file || 'the built-in sample (not saved)';
  file.classList.toggle('modified', state.modified);
  file.classList.toggle('changed-on-disk', state.fileChanged === true);
  file.title = state.fileChanged ? 'The file changed on disk since it was opened or saved' : 'The document';
  $('history-depth').textContent = `undo ${state.undoDepth} · redo ${state.redoDepth}`;
  $('palette').classList.toggle('hidden-palette', !state.paletteVisible);
  const note = $('palette-note');
  note.hidden = state.paletteVisible;
  note.textContent = state.paletteOpen ? 'The palette is hidden: its buttons refuse clicks. "Palette menu" shows it.'
                                       : 'The plug-in did not open its palette.';
  document.body.dataset.stateRevision = String(state.revision);
  nameDownloads(state.name || 'document');
  if (state.revision !== undefined && state.revision !== page.shownRevision) refresh();
}

function status(text, error = false) {
  $('status-text').textContent = text;
  $('status').classList.toggle('error', error);
}

function message(text, kind) {
  const li = document.createElement('li');
  li.textContent = text;
  if (kind) li.className = kind;
  $('messages').prepend(li);
}

// "dialog: TITLE: TEXT..." lines: the plug-in's alerts and modal dialogs.
function showDialogs(lines) {
  if (!lines.length) return;
  for (const line of lines) message(line.replace(/^dialog: /, ''), 'dialog');
  const [first, ...rest] = lines[lines.length - 1].replace(/^dialog: /, '').split(': ');
  showMessageDialog(first, rest.join(': '));
}

function showMessageDialog(title, text) {
  $('dialog-title').textContent = title;
  $('dialog-text').textContent = text;
  const dialog = $('dialog');
  if (!dialog.open) dialog.showModal();
}

// --- the palette ------------------------------------------------------------

const held = {alt: false, ctrl: false};

function modifiers(event) {
  return {
    alt: event.altKey || $('latch-alt').checked,
    ctrl: event.ctrlKey || event.metaKey || $('latch-ctrl').checked,
  };
}

async function buildPalette() {
  const palette = await api('/api/buttons');
  $('palette-title').textContent = palette.title || 'Palette';
  document.title = `${palette.title || 'Mesh Kneader'} workbench`;
  const grid = $('palette');
  grid.replaceChildren();
  grid.style.gridTemplateColumns = `repeat(${palette.columns}, 36px)`;
  for (const b of palette.buttons) {
    const button = document.createElement('button');
    button.style.gridRow = b.row + 1;
    button.style.gridColumn = b.column + 1;
    button.dataset.id = b.id;
    button.dataset.buttonId = b.id;
    const label = b.name || `button ${b.id}`;
    button.setAttribute('aria-label', label);
    button.title = b.tooltip ? `${label}\n\n${b.tooltip}` : label;
    if (!b.bound) {
      button.classList.add('unbound');
      button.disabled = true;
    }
    if (b.picture !== null) {
      const img = document.createElement('img');
      img.src = `/api/picture/${b.picture}.png`;
      img.alt = '';
      button.append(img);
    } else {
      button.textContent = b.id % 100;
    }
    button.addEventListener('mouseenter', () => {
      $('help-title').textContent = `${label} (${b.id})`;
      $('help-text').textContent = b.tooltip || 'No tooltip.';
    });
    button.addEventListener('click', (event) => {
      const keys = modifiers(event);
      const with_ = [keys.alt && 'Alt', keys.ctrl && 'Ctrl'].filter(Boolean).join('+');
      if (page.state && !page.state.paletteVisible) {
        refused(label, 'the palette is hidden, so its buttons refuse clicks: "Palette menu" shows it');
        return;
      }
      change(`${label}${with_ ? ' with ' + with_ : ''}`, '/api/click', {button: b.id, ...keys});
    });
    grid.append(button);
  }
}

function showHeld() {
  $('held').textContent = [held.alt && 'Alt', held.ctrl && 'Ctrl'].filter(Boolean).join('+') + (held.alt || held.ctrl ? ' held' : '');
}

// --- the canvas and the view ------------------------------------------------------

function stageSize() {
  const stage = $('stage');
  return {width: Math.max(1, stage.clientWidth), height: Math.max(1, stage.clientHeight)};
}

// Document point to stage pixels (document y up, picture y down).
function toStage(p) {
  const {width, height} = page.viewSize || stageSize();
  const v = page.view;
  return [(p[0] - v.x0) / (v.x1 - v.x0) * width, (v.y1 - p[1]) / (v.y1 - v.y0) * height];
}

function toDocument(sx, sy) {
  const {width, height} = page.viewSize || stageSize();
  const v = page.view;
  return [v.x0 + sx / width * (v.x1 - v.x0), v.y1 - sy / height * (v.y1 - v.y0)];
}

function unitsPerPixel() {
  return (page.view.x1 - page.view.x0) / (page.viewSize || stageSize()).width;
}

// The view changed by the user (zoom, pan, fit): the address's view no
// longer holds.
function setView(view) {
  page.requestedView = null;
  page.fixedView = view;
  refresh(true);
}

function zoom(factor, centre) {
  if (!page.view) return;
  const v = page.view;
  const [cx, cy] = centre || [(v.x0 + v.x1) / 2, (v.y0 + v.y1) / 2];
  setView({x0: cx + (v.x0 - cx) * factor, x1: cx + (v.x1 - cx) * factor,
           y0: cy + (v.y0 - cy) * factor, y1: cy + (v.y1 - cy) * factor});
}

function fit() {
  setView(null);
}

// ?view=X0,Y0,X1,Y1: exactly that rectangle, fitted and centred (the server
// grows it about its centre to the canvas's aspect).
function viewFromAddress() {
  const text = new URLSearchParams(location.search).get('view');
  if (!text) return null;
  const v = text.split(',').map(Number);
  if (v.length !== 4 || !v.every(Number.isFinite) || !(v[0] < v[2]) || !(v[1] < v[3])) {
    message(`the address's view "${text}" is not X0,Y0,X1,Y1 with X0 < X1 and Y0 < Y1: showing all the art`, 'error');
    return null;
  }
  return {x0: v[0], y0: v[1], x1: v[2], y1: v[3]};
}

function drawMarks() {
  const canvas = $('canvas');
  const {width, height} = stageSize();
  const dpr = window.devicePixelRatio || 1;
  canvas.width = Math.round(width * dpr);
  canvas.height = Math.round(height * dpr);
  const g = canvas.getContext('2d');
  g.setTransform(dpr, 0, 0, dpr, 0, 0);
  g.clearRect(0, 0, width, height);
  if (!page.view) return;
  if ($('overlay').checked && page.scene) drawScene(g, page.scene, toStage, {active: editing.active});
  drawGesture(g);
}

// The rendered colour at stage pixel (sx, sy), [r, g, b] in 0..1, or null.
function pixelAt(sx, sy) {
  const img = $('picture');
  if (!img.naturalWidth || !page.viewSize) return null;
  if (!page.pixels) {
    const c = document.createElement('canvas');
    c.width = img.naturalWidth;
    c.height = img.naturalHeight;
    const g = c.getContext('2d', {willReadFrequently: true});
    g.drawImage(img, 0, 0);
    page.pixels = g;
  }
  const x = Math.floor(sx / page.viewSize.width * img.naturalWidth);
  const y = Math.floor(sy / page.viewSize.height * img.naturalHeight);
  if (x < 0 || y < 0 || x >= img.naturalWidth || y >= img.naturalHeight) return null;
  const d = page.pixels.getImageData(x, y, 1, 1).data;
  if (d[3] === 0) return [1, 1, 1];  // nothing drawn there: the page is white
  return [d[0] / 255, d[1] / 255, d[2] / 255];
}

async function main() {
  page.requestedView = viewFromAddress();
  setupCommands();
  setupStage();
  setupPanels();
  showPending();
  try {
    await buildPalette();
  } catch (e) {
    message(`palette: ${e.message}`, 'error');
  }
  try {
    applyState(await api('/api/state'));
  } catch (e) {
    status(`cannot reach mkhost: ${e.message}`, true);
  }
  await refresh(true);
  if (!$('status').classList.contains('error')) status('Ready: click a palette button, or a point on the canvas. F1 or ? lists the keys.');
  // A resized canvas keeps its top-left corner and its scale (or the address's view).
  new ResizeObserver(() => {
    if (!page.view || !page.viewSize) return;
    const now = stageSize(), old = page.viewSize;
    if (now.width === old.width && now.height === old.height) return;
    if (!page.requestedView) {
      const v = page.view, u = (v.x1 - v.x0) / old.width;
      page.fixedView = {x0: v.x0, y1: v.y1, x1: v.x0 + u * now.width, y0: v.y1 - u * now.height};
    }
    refresh(true);
  }).observe($('stage'));
}

main();
