// The workbench page in Chromium, driven with real mouse and keyboard events
// through Playwright: a new 4 × 3 mesh, a box selection, drags of nodes and
// of handle ends, a colour, a grid line inserted and deleted, undo and redo
// of each, Save and the downloads, a malformed upload refused, a drag ending
// outside the canvas, the hidden palette, queued clicks, nudges, the
// eyedropper, Save over a file changed on disk, an SVG with warnings and a
// mesh from its path, zoom and pan, knots and non-node vertices, and scenes
// fetched for the changed art only. Every state is checked in the document
// the server holds (or the file it saved) and photographed.
//
// Environment: MKHOST (the mkhost to serve with), MK_OUT (a scratch folder of
// the build tree), MK_CHROMIUM (optional: the browser, else chromium on PATH).
'use strict';

const assert = require('node:assert/strict');
const {spawn} = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const {chromium} = require('playwright-core');

const out = process.env.MK_OUT;
const mkhost = process.env.MKHOST;
assert.ok(out && mkhost, 'MKHOST and MK_OUT must be set');

function findChromium() {
  if (process.env.MK_CHROMIUM) return process.env.MK_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':'))
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {}
    }
  throw new Error('no chromium on PATH (set MK_CHROMIUM): the page cannot be tried');
}

// The view the page is opened on, and the document file it edits.
const defaultView = [0, 0, 100, 100];
const file = path.join(out, 'work.mkd.json');

// mkhost serve FILE on a free port; resolves to {child, port}.
function serve() {
  const child = spawn(mkhost, ['serve', file, '--port', '0'], {
    env: {...process.env, MKHOST_PREFS: path.join(out, 'prefs.json')},
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let log = '';
  child.stderr.on('data', (d) => { log += d; });
  return new Promise((resolve, reject) => {
    let text = '';
    child.stdout.on('data', (d) => {
      text += d;
      const m = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(text);
      if (m) resolve({child, port: Number(m[1]), log: () => log});
    });
    child.once('exit', (code) => reject(new Error(`mkhost serve ended (${code}): ${log}`)));
  });
}

async function main() {
  fs.rmSync(out, {recursive: true, force: true});
  fs.mkdirSync(out, {recursive: true});
  fs.writeFileSync(file, '{"format": "meshkneader", "version": 1, "art": []}\n');
  const server = await serve();
  const base = `http://127.0.0.1:${server.port}`;
  const browser = await chromium.launch({executablePath: findChromium()});
  const errors = [];
  try {
    const page = await browser.newPage({viewport: {width: 1280, height: 800}});
    page.on('pageerror', (e) => errors.push(e.message));
    page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
    await page.goto(`${base}/?view=${defaultView.join(',')}`);
    await run(page, base);
  } catch (e) {
    process.stderr.write(`mkhost said:\n${server.log()}\n`);
    server.child.kill('SIGTERM');
    throw e;
  } finally {
    await browser.close();
  }
  // The server stops cleanly (under the sanitizers: without a finding).
  const ended = new Promise((resolve) => server.child.on('exit', (code, signal) => resolve({code, signal})));
  server.child.kill('SIGTERM');
  const {code, signal} = await ended;
  assert.equal(code, 0, `mkhost serve ended with ${signal || code}: ${server.log()}`);
  // Refused requests are logged by Chromium as failed loads: those are expected.
  const unexpected = errors.filter((e) => !/Failed to load resource/.test(e));
  assert.deepEqual(unexpected, [], 'the page threw');
}

// --- helpers -------------------------------------------------------------------

async function settle(page) {
  await page.waitForFunction(() => window.workbenchIdle && window.workbenchIdle(), null, {timeout: 20000});
}

let shots = 0;
async function shot(page, name) {
  await settle(page);
  await page.screenshot({path: path.join(out, `${String(++shots).padStart(2, '0')}-${name}.png`)});
}

async function documentOf(base) {
  const response = await fetch(`${base}/api/document`);
  assert.equal(response.status, 200);
  return response.json();
}

async function sceneOf(base) {
  const response = await fetch(`${base}/api/scene`);
  assert.equal(response.status, 200);
  return response.json();
}

// Where a document point is on the screen: the view fitted and centred in
// the canvas with its aspect kept, y up.
async function screenMap(page, view = defaultView) {
  const box = await page.locator('#canvas').boundingBox();
  const scale = Math.min(box.width / (view[2] - view[0]), box.height / (view[3] - view[1]));
  const left = box.x + (box.width - (view[2] - view[0]) * scale) / 2;
  const top = box.y + (box.height - (view[3] - view[1]) * scale) / 2;
  return {scale, at: ([x, y]) => [left + (x - view[0]) * scale, top + (view[3] - y) * scale]};
}

async function drag(page, from, to, modifiers = []) {
  await page.mouse.move(...from);
  for (const key of modifiers) await page.keyboard.down(key);
  await page.mouse.down();
  await page.mouse.move(...to, {steps: 10});
  await page.mouse.up();
  for (const key of modifiers) await page.keyboard.up(key);
  await settle(page);
}

const near = (a, b, tolerance, what) =>
  assert.ok(Math.hypot(a[0] - b[0], a[1] - b[1]) <= tolerance, `${what}: ${JSON.stringify(a)} is not near ${JSON.stringify(b)}`);

const mesh = (doc) => doc.art.find((a) => a.type === 'mesh');
const node = (doc, i, j) => mesh(doc).nodes[j][i];
const selectedNodes = (doc) => {
  const out = [];
  mesh(doc).nodes.forEach((row, j) => row.forEach((n, i) => { if (n.selected) out.push(`${i},${j}`); }));
  return out.sort();
};

async function key(page, combo) {
  await page.locator('#stage').focus();
  await page.keyboard.press(combo);
  await settle(page);
}

// Undo, then redo, checking the document after each.
async function undoRedo(page, base, before, after, what) {
  await key(page, 'Control+z');
  before(await documentOf(base), `${what}, undone`);
  await key(page, 'Control+Shift+z');
  after(await documentOf(base), `${what}, redone`);
}

// --- the session -------------------------------------------------------------------

async function run(page, base) {
  await settle(page);
  const map = await screenMap(page);
  const tolerance = 1.5 / map.scale;  // a pixel and a half, in document units

  // A new mesh of 4 rows and 3 columns over (10, 10)-(70, 90): node (i, j) at (10 + 20i, 10 + 20j).
  await page.locator('#new-mesh').click();
  const fill = async (id, value) => {
    await page.locator(id).click();
    await page.keyboard.press('Control+a');
    await page.keyboard.type(String(value));
  };
  await fill('#new-mesh-rows', 4);
  await fill('#new-mesh-columns', 3);
  await fill('#new-mesh-x0', 10);
  await fill('#new-mesh-y0', 10);
  await fill('#new-mesh-x1', 70);
  await fill('#new-mesh-y1', 90);
  await page.locator('#new-mesh-preset').selectOption('corners');
  await page.locator('#new-mesh-ok').click();
  await shot(page, 'new-mesh');
  let doc = await documentOf(base);
  assert.equal(mesh(doc).iSize, 3);
  assert.equal(mesh(doc).jSize, 4);
  near(node(doc, 0, 0).at, [10, 10], 1e-6, 'node (0, 0)');
  near(node(doc, 3, 4).at, [70, 90], 1e-6, 'node (3, 4)');
  const fresh = doc;

  // A box around (30..50, 30..50) selects the four nodes inside, and only them.
  await key(page, 'Escape');
  await drag(page, map.at([24, 56]), map.at([56, 24]));
  await shot(page, 'box-selection');
  doc = await documentOf(base);
  assert.deepEqual(selectedNodes(doc), ['1,1', '1,2', '2,1', '2,2']);
  assert.match(await page.locator('#color-info').textContent(), /4 points, mixed: 4 colours \(RGB\)/);

  // Dragging a selected node moves the whole selection, as one undo step.
  await drag(page, map.at([30, 30]), map.at([34, 24]));
  await shot(page, 'selection-dragged');
  const moved = (d, what) => {
    for (const [i, j] of [[1, 1], [2, 1], [1, 2], [2, 2]])
      near(node(d, i, j).at, [10 + 20 * i + 4, 10 + 20 * j - 6], tolerance, `${what}: node (${i}, ${j})`);
    near(node(d, 0, 0).at, [10, 10], 1e-9, `${what}: node (0, 0) stays`);
  };
  const unmoved = (d, what) => near(node(d, 1, 1).at, [30, 30], 1e-9, `${what}: node (1, 1)`);
  moved(await documentOf(base), 'drag of the selection');
  await undoRedo(page, base, unmoved, moved, 'drag of the selection');

  // Dragging a node that is not selected moves it alone and keeps the selection.
  await drag(page, map.at([10, 10]), map.at([4, 6]));
  await shot(page, 'node-dragged');
  doc = await documentOf(base);
  near(node(doc, 0, 0).at, [4, 6], tolerance, 'the dragged node');
  near(node(doc, 1, 0).at, [30, 10], 1e-9, 'its neighbour');
  assert.deepEqual(selectedNodes(doc), ['1,1', '1,2', '2,1', '2,2']);
  await undoRedo(page, base, (d, w) => near(node(d, 0, 0).at, [10, 10], 1e-9, w),
                 (d, w) => near(node(d, 0, 0).at, [4, 6], tolerance, w), 'drag of one node');

  // The handle ends of selected nodes are drawn and can be dragged: the end
  // +i of node (1, 1) (the start of row piece (1, 1)), its pair -i turning
  // with it; with Alt the pair stays.
  const rowPiece = (d, i, j) => mesh(d).rows[j][i];
  doc = await documentOf(base);
  const centre = node(doc, 1, 1).at;
  const handle = rowPiece(doc, 1, 1).out, pair = rowPiece(doc, 0, 1).in;
  const target = [handle[0] + 2, handle[1] + 5];
  await drag(page, map.at(handle), map.at(target));
  await shot(page, 'handle-dragged');
  const turned = (d, what) => {
    near(rowPiece(d, 1, 1).out, target, tolerance, `${what}: the dragged end`);
    const a = rowPiece(d, 1, 1).out, b = rowPiece(d, 0, 1).in;
    const u = [a[0] - centre[0], a[1] - centre[1]], v = [b[0] - centre[0], b[1] - centre[1]];
    const cross = (u[0] * v[1] - u[1] * v[0]) / Math.hypot(...u) / Math.hypot(...v);
    assert.ok(Math.abs(cross) < 1e-6 && u[0] * v[0] + u[1] * v[1] < 0, `${what}: the pair is not on one line`);
    assert.ok(Math.abs(Math.hypot(...v) - Math.hypot(pair[0] - centre[0], pair[1] - centre[1])) < 1e-6,
              `${what}: the pair's length changed`);
  };
  turned(await documentOf(base), 'handle drag');
  await undoRedo(page, base, (d, w) => near(rowPiece(d, 1, 1).out, handle, 1e-9, w), turned, 'handle drag');

  const pairNow = rowPiece(await documentOf(base), 0, 1).in;
  const alone = [target[0] + 1, target[1] - 7];
  await drag(page, map.at(target), map.at(alone), ['Alt']);
  await shot(page, 'handle-dragged-alone');
  doc = await documentOf(base);
  near(rowPiece(doc, 1, 1).out, alone, tolerance, 'Alt drag: the dragged end');
  near(rowPiece(doc, 0, 1).in, pairNow, 1e-9, 'Alt drag: the pair stays');

  // Save writes the file the page shows.
  await key(page, 'Control+s');
  const saved = JSON.parse(fs.readFileSync(file, 'utf8'));
  near(node(saved, 0, 0).at, [4, 6], tolerance, 'saved: the dragged node');
  near(node(saved, 1, 1).at, [34, 24], tolerance, 'saved: the dragged selection');
  near(rowPiece(saved, 1, 1).out, alone, tolerance, 'saved: the dragged handle end');
  assert.doesNotMatch(await page.locator('#file').getAttribute('class') || '', /modified/, 'saved, yet shown modified');

  // The downloads are named after the open file; the document is the one shown.
  for (const [id, name] of [['document', 'work.mkd.json'], ['svg', 'work.svg'], ['png', 'work.png'], ['pdf', 'work.pdf']]) {
    await page.locator('#downloads summary').click();
    const [download] = await Promise.all([page.waitForEvent('download'), page.locator(`#download-${id}`).click()]);
    assert.equal(download.suggestedFilename(), name);
    const bytes = fs.readFileSync(await download.path());
    assert.ok(bytes.length > 0, `${name} is empty`);
    if (id === 'document') assert.deepEqual(JSON.parse(bytes), await documentOf(base));
  }

  // A colour typed for one selected node keeps the node's kind.
  await page.mouse.click(...map.at([70, 90]));
  await settle(page);
  doc = await documentOf(base);
  assert.deepEqual(selectedNodes(doc), ['3,4']);
  const oldColor = node(doc, 3, 4).color;
  assert.match(await page.locator('#color-info').textContent(), /^1 point: RGB /);
  await page.locator('#color-hex').click();
  await page.keyboard.press('Control+a');
  const blue = {rgb: [0.2, 0.4, 0.8]};  // #3366cc
  assert.notDeepEqual(oldColor, blue, 'the colour must be a change');
  await page.keyboard.type('#3366cc');
  await page.keyboard.press('Enter');
  await settle(page);
  await shot(page, 'colour');
  const isBlue = (d, w) => assert.deepEqual(node(d, 3, 4).color, blue, w);
  isBlue(await documentOf(base), 'colour');
  assert.deepEqual(node(await documentOf(base), 2, 4).color, node(fresh, 2, 4).color, 'a node not selected');
  await undoRedo(page, base, (d, w) => assert.deepEqual(node(d, 3, 4).color, oldColor, w), isBlue, 'colour');

  // A double-click on the top row between (50, 90) and (70, 90) inserts a column there.
  await page.mouse.dblclick(...map.at([60, 90]));
  await settle(page);
  await shot(page, 'column-inserted');
  const columns = (n) => (d, w) => assert.equal(mesh(d).iSize, n, w);
  doc = await documentOf(base);
  columns(4)(doc, 'insert');
  near(node(doc, 3, 4).at, [60, 90], tolerance, 'the new column\'s top node');
  await undoRedo(page, base, columns(3), columns(4), 'insert');

  // Its nodes selected by a box, Delete removes it again.
  await key(page, 'Escape');
  const inserted = mesh(await documentOf(base)).nodes.map((row) => row[3].at);
  const xs = inserted.map((p) => p[0]);
  await drag(page, map.at([Math.min(...xs) - 1.5, 96]), map.at([Math.max(...xs) + 1.5, 3]));
  doc = await documentOf(base);
  assert.deepEqual(selectedNodes(doc), ['3,0', '3,1', '3,2', '3,3', '3,4']);
  await key(page, 'Delete');
  await shot(page, 'column-deleted');
  columns(3)(await documentOf(base), 'delete');
  await undoRedo(page, base, columns(4), columns(3), 'delete');

  // A malformed document is refused with a message; the document stays.
  const before = JSON.stringify(await documentOf(base));
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.locator('#open').click()]);
  await chooser.setFiles({name: 'broken.mkd.json', mimeType: 'application/json', buffer: Buffer.from('{"format": "mesh')});
  await page.locator('#messages li.error', {hasText: 'broken.mkd.json'}).waitFor({timeout: 10000});
  await shot(page, 'malformed-upload');
  assert.equal(JSON.stringify(await documentOf(base)), before, 'the malformed upload changed the document');
  assert.match(await page.locator('#status').getAttribute('class'), /error/);

  await refusals(page, base, map);
  await queueAndFiles(page, base, map, tolerance);
}

// Bad moves of the user: each gets a message, none changes the document.
async function refusals(page, base, map) {
  const before = JSON.stringify(await documentOf(base));
  const errors = page.locator('#messages li.error');

  // A drag that ends outside the canvas moves nothing.
  const count = await errors.count();
  const box = await page.locator('#canvas').boundingBox();
  await drag(page, map.at([30, 50]), [box.x - 60, box.y + 100]);
  await page.locator('#messages li.error', {hasText: 'outside the canvas'}).waitFor({timeout: 5000});
  assert.equal(await errors.count(), count + 1);
  await shot(page, 'drag-outside');

  // The palette hidden by its menu item: a click on a button is refused.
  await page.locator('#menu').click();
  await settle(page);
  await page.locator('[data-button-id="1000"]').click();
  await page.locator('#messages li.error', {hasText: 'hidden'}).waitFor({timeout: 5000});
  await shot(page, 'hidden-palette');
  await page.locator('#menu').click();
  await settle(page);
  assert.equal(JSON.stringify(await documentOf(base)), before, 'a refused input changed the document');
}

async function queueAndFiles(page, base, map, tolerance) {
  // Ctrl+A selects every point of the mesh, Escape none.
  await key(page, 'Control+a');
  assert.equal(selectedNodes(await documentOf(base)).length, 20);
  await key(page, 'Escape');
  assert.deepEqual(selectedNodes(await documentOf(base)), []);

  // Clicks made while the previous one is on its way are queued, not
  // dropped: each selection request is held back a while on its way.
  const slow = async (route) => {
    await new Promise((resolve) => setTimeout(resolve, 250));
    await route.continue();
  };
  await page.route('**/api/select', slow);
  await page.keyboard.down('Shift');
  for (const p of [[10, 30], [10, 50], [70, 50], [70, 70]]) await page.mouse.click(...map.at(p));
  await page.keyboard.up('Shift');
  assert.ok(Number(await page.evaluate(() => document.body.dataset.pending)) >= 2, 'the clicks did not wait for each other');
  await settle(page);
  await page.unroute('**/api/select', slow);

  // The arrow keys nudge the selection by 1, with Shift by 10; each nudge is one undo step.
  const before = await documentOf(base);
  await key(page, 'ArrowRight');
  await key(page, 'Shift+ArrowUp');
  const nudged = await documentOf(base);
  for (const [i, j] of [[0, 1], [0, 2], [3, 2], [3, 3]]) {
    const [x, y] = node(before, i, j).at;
    near(node(nudged, i, j).at, [x + 1, y + 10], 1e-9, `nudged node (${i}, ${j})`);
  }
  near(node(nudged, 1, 1).at, node(before, 1, 1).at, 0, 'a node not selected');
  await key(page, 'Control+z');
  await key(page, 'Control+z');
  assert.deepEqual(await documentOf(base), before, 'two undos take both nudges back');
  assert.deepEqual(selectedNodes(await documentOf(base)), ['0,1', '0,2', '3,2', '3,3']);

  // The eyedropper takes the rendered colour under the cursor for the selected nodes.
  await key(page, 'i');
  // Next to node (3, 4), given #3366cc above: the picture there is nearly that blue.
  const taken = (d, i, j) => node(d, i, j).color.rgb;
  const beforePick = await documentOf(base);
  await page.mouse.click(...map.at([68, 88]));
  await settle(page);
  await shot(page, 'eyedropper');
  const doc = await documentOf(base);
  for (const [i, j] of [[0, 1], [0, 2], [3, 2], [3, 3]]) {
    const rgb = taken(doc, i, j);
    assert.notDeepEqual(rgb, taken(beforePick, i, j), `node (${i}, ${j}) kept its colour`);
    assert.ok(rgb.every((v, k) => Math.abs(v - [0.2, 0.4, 0.8][k]) < 0.2), `node (${i}, ${j}) took ${JSON.stringify(rgb)}, not the blue`);
  }

  // Save asks before overwriting a file changed on disk.
  fs.writeFileSync(file, '{"format": "meshkneader", "version": 1, "art": []}\n');
  await key(page, 'Control+s');
  await page.locator('#conflict-dialog').waitFor({state: 'visible', timeout: 5000});
  await shot(page, 'save-conflict');
  assert.equal(JSON.parse(fs.readFileSync(file, 'utf8')).art.length, 0, 'saved without asking');
  await page.locator('#conflict-overwrite').click();
  await settle(page);
  const saved = JSON.parse(fs.readFileSync(file, 'utf8'));
  assert.deepEqual(saved.art.map((a) => a.type), ['mesh']);
  near(node(saved, 0, 0).at, [4, 6], tolerance, 'overwritten: the dragged node');

  await svgAndPaths(page, base);
}

// An SVG opened shows the importer's warnings; its closed path becomes a mesh.
async function svgAndPaths(page, base) {
  const svg = '<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">' +
              '<path d="M 20 20 L 80 20 L 80 80 L 20 80 Z" fill="#3366cc"/><text x="5" y="5">words</text></svg>';
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.locator('#open').click()]);
  await chooser.setFiles({name: 'square.svg', mimeType: 'image/svg+xml', buffer: Buffer.from(svg)});
  await page.locator('#messages li.warning', {hasText: 'square.svg'}).waitFor({timeout: 10000});
  await page.locator('#dialog').waitFor({state: 'visible'});
  await shot(page, 'svg-warnings');
  await page.keyboard.press('Enter');  // the dialog's OK
  let doc = await documentOf(base);
  assert.deepEqual(doc.art.map((a) => a.type), ['path']);
  assert.equal(doc.art[0].anchors.length, 4);

  // The page fitted the new document; the address names a view again (SVG's
  // y runs down: the square lies below the x axis).
  const view = [0, -100, 100, 0];
  await page.goto(`${base}/?view=${view.join(',')}`);
  await settle(page);
  const map = await screenMap(page, view);
  await page.mouse.click(...map.at(doc.art[0].anchors[2].at));
  await settle(page);
  assert.equal((await documentOf(base)).art[0].anchors.filter((a) => a.selected).length, 1);
  await page.locator('#mesh-from-path').click();
  await page.locator('#path-mesh-rows').fill('2');
  await page.locator('#path-mesh-columns').fill('3');
  await page.locator('#mesh-from-path-dialog button[type=submit]').click();
  await shot(page, 'mesh-from-path');
  const madeMesh = (d, w) => {
    assert.deepEqual(d.art.map((a) => a.type), ['mesh'], w);
    assert.deepEqual([d.art[0].iSize, d.art[0].jSize], [3, 2], w);
  };
  madeMesh(await documentOf(base), 'mesh from path');
  await undoRedo(page, base, (d, w) => assert.deepEqual(d.art.map((a) => a.type), ['path'], w), madeMesh,
                 'mesh from path');

  await zoomAndPan(page);
  await knotsAndVertices(page, base);
}

// Points inside pieces: a non-node vertex and a knot, dragged, and a knot's handle end turned.
async function knotsAndVertices(page, base) {
  const example = path.join(__dirname, '..', '..', '..', 'examples', 'mesh-with-knot-and-vertex.mkd.json');
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.locator('#open').click()]);
  await chooser.setFiles(example);
  await page.locator('#status-text', {hasText: 'mesh-with-knot-and-vertex'}).waitFor({timeout: 10000});
  const view = [0, -5, 30, 25];
  await page.goto(`${base}/?view=${view.join(',')}`);
  await settle(page);
  const map = await screenMap(page, view);
  const tolerance = 1.5 / map.scale;

  // The page's reading of the scene: every point sits where its piece
  // controls put it, its handle ends too, and its neighbours exist.
  const wrong = await page.evaluate(() => {
    const out = [];
    const same = (a, b) => Math.abs(a[0] - b[0]) < 1e-9 && Math.abs(a[1] - b[1]) < 1e-9;
    for (const art of meshes(page.scene))
      for (const p of art.points) {
        const slots = pointSlots(art, p);
        if (!slots.anchor.length || !slots.anchor.every(([c, k]) => same(c[k], p.at))) out.push(`${p.ref}: anchor`);
        for (const h of p.handles)
          if (!slots.sides[h.side] || !same(slots.sides[h.side][0][slots.sides[h.side][1]], h.at)) out.push(`${p.ref}: ${h.side}`);
        for (const n of neighbourRefs(art, p)) if (!art.pointByRef.has(n)) out.push(`${p.ref}: neighbour ${n}`);
      }
    return out;
  });
  assert.deepEqual(wrong, []);

  const inner = (d, k) => mesh(d).rows[0][1].points[k];
  const before = await documentOf(base);
  const knot = inner(before, 1), vertex = inner(before, 0);
  await drag(page, map.at(knot.at), map.at([knot.at[0], knot.at[1] + 3]));
  await drag(page, map.at(vertex.at), map.at([vertex.at[0] - 1, vertex.at[1] + 2]));
  await shot(page, 'knot-and-vertex-dragged');
  let doc = await documentOf(base);
  near(inner(doc, 1).at, [knot.at[0], knot.at[1] + 3], tolerance, 'the knot');
  near(inner(doc, 1).out, [knot.out[0], knot.out[1] + 3], tolerance, 'the knot\'s handle end');
  // The vertex is selected: it takes the selection with it.
  near(inner(doc, 0).at, [vertex.at[0] - 1, vertex.at[1] + 2], tolerance, 'the vertex');
  near(node(doc, 1, 1).at, [10 - 1, 10 + 2], tolerance, 'a node selected with it');
  assert.deepEqual(JSON.stringify(mesh(doc).nodes.map((r) => r.map((n) => n.selected))),
                   JSON.stringify(mesh(before).nodes.map((r) => r.map((n) => n.selected))), 'the drags kept the selection');

  // The knot's handles are drawn: it lies next to the selected vertex.
  const knotNow = inner(doc, 1);
  const target = [knotNow.out[0] + 0.5, knotNow.out[1] + 2];
  await drag(page, map.at(knotNow.out), map.at(target));
  doc = await documentOf(base);
  near(inner(doc, 1).out, target, tolerance, 'the knot\'s out end');
  const c = inner(doc, 1).at, a = inner(doc, 1).out, b = inner(doc, 1).in;
  const cross = (a[0] - c[0]) * (b[1] - c[1]) - (a[1] - c[1]) * (b[0] - c[0]);
  assert.ok(Math.abs(cross) < 1e-6, 'the knot\'s in end turned with it');

  for (let k = 0; k < 3; ++k) await key(page, 'Control+z');
  assert.deepEqual(mesh(await documentOf(base)).rows, mesh(before).rows, 'three undos take the drags back');

  await partialScenes(page, base, map);
}

// After a change the page fetches the scene of the art the change names
// only, and keeps the rest of what it shows.
async function partialScenes(page, base, map) {
  await page.locator('#new-mesh').click();
  for (const [id, value] of [['#new-mesh-rows', 1], ['#new-mesh-columns', 1], ['#new-mesh-x0', 2], ['#new-mesh-y0', -4],
                             ['#new-mesh-x1', 6], ['#new-mesh-y1', -1]])
    await page.locator(id).fill(String(value));
  await page.locator('#new-mesh-ok').click();
  await key(page, 'Escape');  // the new mesh is no longer selected: the click below changes the other mesh only
  const scenes = [];
  const track = (r) => { if (r.url().includes('/api/scene')) scenes.push(new URL(r.url()).searchParams); };
  page.on('request', track);
  await page.mouse.click(...map.at([30, 20]));  // node (3, 2) of the first mesh
  await settle(page);
  page.off('request', track);
  assert.ok(scenes.length > 0 && scenes.every((q) => q.has('uids')), `scenes fetched: ${scenes.join(' | ')}`);
  const shown = await page.evaluate(() => meshes(page.scene).map((a) => [a.points.length, a.points.filter((p) => p.selected).length]));
  assert.deepEqual(shown, [[4, 0], [14, 1]], 'the scene shown: both meshes, one point selected');
  const doc = await documentOf(base);
  assert.deepEqual(doc.art.map((a) => a.type), ['mesh', 'mesh']);
  assert.equal(doc.art[1].nodes[2][3].selected, true);
}

// The wheel zooms about the cursor, the middle button pans, 0 fits again.
async function zoomAndPan(page) {
  const shown = async () => (await page.evaluate(() => document.body.dataset.view)).split(' ').map(Number);
  const box = await page.locator('#canvas').boundingBox();
  const before = await shown();
  const cursor = [box.x + box.width * 0.25, box.y + box.height * 0.75];
  const under = (v) => [v[0] + (cursor[0] - box.x) / box.width * (v[2] - v[0]),
                        v[3] - (cursor[1] - box.y) / box.height * (v[3] - v[1])];
  await page.mouse.move(...cursor);
  await page.mouse.wheel(0, -100);
  await settle(page);
  const zoomed = await shown();
  assert.ok(Math.abs((zoomed[2] - zoomed[0]) / (before[2] - before[0]) - Math.exp(-0.15)) < 1e-3, 'one notch nearer');
  const halfPixel = (before[2] - before[0]) / box.width / 2;  // the canvas is a whole number of pixels
  near(under(zoomed), under(before), halfPixel, 'the point under the cursor stays');

  await page.mouse.move(...cursor);
  await page.mouse.down({button: 'middle'});
  await page.mouse.move(cursor[0] + 40, cursor[1] - 30, {steps: 5});
  await page.mouse.up({button: 'middle'});
  await settle(page);
  const panned = await shown();
  const u = (zoomed[2] - zoomed[0]) / box.width;
  near([panned[0], panned[1]], [zoomed[0] - 40 * u, zoomed[1] - 30 * u], halfPixel, 'panned');
  await shot(page, 'zoomed-and-panned');

  await key(page, '0');
  assert.notDeepEqual(await shown(), panned, '0 fits the art again');
}

main().then(() => console.log(`the page passed; screenshots in ${out}`), (e) => {
  console.error(e.stack || e);
  process.exit(1);
});
