// The shell's services through the real bridge of the real program: dialogs answered from a scripted
// list, a real GTK file chooser driven with xdotool, and what the page may not ask.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, afterEach, before, describe, it } from 'node:test';
import { promisify } from 'node:util';
import { callFromPage, startFromPage } from './bridge.mjs';
import { focusWindow, focusedWindow, newWindow, shownWindows, typeIntoFileChooser } from './desktop.mjs';
import { Session } from './webdriver.mjs';

const run = promisify(execFile);

// GTK's file chooser remembers its state through GSettings; kept in memory, it needs no desktop session.
async function started(env = {}) {
  const session = await Session.start({ env: { GSETTINGS_BACKEND: 'memory', ...env } });
  await session.waitFor("return document.readyState === 'complete'", 'the page to load');
  return session;
}

function screenshotOnFailure(getSession) {
  return async (t) => {
    if (t.passed === false || t.error) t.diagnostic(`screenshot: ${await getSession().screenshot(t.name)}`);
  };
}

describe('dialogs answered from a script', () => {
  let session;
  const chosen = ['/home/runner/RUN.FIT', null, ['/home/runner/a.fit', '/home/runner/b.GPX']];

  before(async () => {
    session = await started({ PACELOOM_E2E_DIALOG_ANSWERS: JSON.stringify(chosen) });
  });
  after(async () => session?.quit());
  afterEach(screenshotOnFailure(() => session));

  it('hands each dialog answer back to the page in turn', async () => {
    const filters = [{ name: 'Activity files', extensions: ['fit', 'gpx', 'tcx', 'gz'] }];
    assert.deepEqual(await callFromPage(session, 'shell/dialog/open', { title: 'The Strava export zip' }), {
      status: 200,
      body: '"/home/runner/RUN.FIT"',
    });
    assert.deepEqual(await callFromPage(session, 'shell/dialog/save', { title: 'Save the plan file' }), {
      status: 200,
      body: 'null',
    });
    assert.deepEqual(await callFromPage(session, 'shell/dialog/open', { title: 'Activity files', multiple: true, filters }), {
      status: 200,
      body: '["/home/runner/a.fit","/home/runner/b.GPX"]',
    });
  });

  it('answers the version and refuses what the page may not ask', async () => {
    assert.deepEqual(await callFromPage(session, 'shell/app/version'), { status: 200, body: '"0.10.6"' });
    const refusals = [
      ['shell/dialog/ask', { message: 'Sure?' }, '"shell/dialog/ask is not allowed for this page"'],
      ['shell/dialog/confirm', { message: 'Sure?' }, '"shell/dialog/confirm is not allowed for this page"'],
      ['shell/window/set_title', { title: 'x' }, '"shell/window/set_title is not allowed for this page"'],
      ['shell/opener/open', { url: 'http://paceloom.app/' }, '"This address is outside what the page may open."'],
      [
        'shell/opener/open',
        { url: 'mailto:feedback@paceloom.app.evil.example' },
        '"This address is outside what the page may open."',
      ],
    ];
    for (const [service, args, body] of refusals) {
      assert.deepEqual(await callFromPage(session, service, args), { status: 400, body }, service);
    }
    assert.equal(await session.title(), 'Paceloom');
  });
});

describe('the real file chooser', () => {
  let session;
  let folder;

  before(async () => {
    folder = await mkdtemp(join(tmpdir(), 'paceloom-dialog-'));
    await writeFile(join(folder, 'RUN.FIT'), 'not really a FIT file');
    session = await started();
  });
  after(async () => {
    await session?.quit();
    await rm(folder, { recursive: true, force: true });
  });
  afterEach(screenshotOnFailure(() => session));

  it('opens as a GTK dialog and answers the file typed into it', async () => {
    await startFromPage(session, 'open', 'shell/dialog/open', {
      title: 'Activity files',
      multiple: true,
      filters: [{ name: 'Activity files', extensions: ['fit', 'gpx', 'tcx', 'gz'] }],
    });
    await focusedWindow('Activity files');
    await run('xdotool', ['key', '--clearmodifiers', 'ctrl+l']);
    await typeIntoFileChooser(join(folder, 'RUN.FIT'));
    await run('xdotool', ['key', 'Return']);
    const answer = await session.waitFor('return window.__answers && window.__answers.open', 'the dialog answer');
    assert.deepEqual(answer, { status: 200, body: JSON.stringify([join(folder, 'RUN.FIT')]) });
  });

  it('answers null when the dialog is cancelled', async () => {
    await startFromPage(session, 'save', 'shell/dialog/save', { title: 'Save the plan file', defaultPath: 'My plan.paceloom' });
    await focusedWindow('Save the plan file');
    await run('xdotool', ['key', 'Escape']);
    const answer = await session.waitFor('return window.__answers && window.__answers.save', 'the dialog answer');
    assert.deepEqual(answer, { status: 200, body: 'null' });
  });

  it('shows a message box until it is closed', async () => {
    await startFromPage(session, 'message', 'shell/dialog/message', { title: 'Import', message: 'Nothing to import.' });
    await focusedWindow('Import');
    assert.equal(await session.execute('return window.__answers.message'), null, 'no answer while it is shown');
    await run('xdotool', ['key', 'Return']);
    const answer = await session.waitFor('return window.__answers.message', 'the message answer');
    assert.deepEqual(answer, { status: 200, body: 'null' });
  });

  it('asks before a save replaces an existing file', async () => {
    const existing = join(folder, 'My plan.paceloom');
    await writeFile(existing, '{}');
    await startFromPage(session, 'replace', 'shell/dialog/save', {
      title: 'Save the plan file',
      defaultPath: existing,
      filters: [{ name: 'Paceloom plan', extensions: ['paceloom'] }],
    });
    await focusedWindow('Save the plan file');
    const before = await shownWindows();
    await run('xdotool', ['key', 'Return']);
    const question = await newWindow(before, 'the question about the existing file');
    assert.equal(await session.execute('return window.__answers.replace'), null, 'no answer while it asks');
    await focusWindow(question);
    await run('xdotool', ['key', 'Return']); // "Replace" is the question's default
    const answer = await session.waitFor('return window.__answers.replace', 'the dialog answer');
    assert.deepEqual(answer, { status: 200, body: JSON.stringify(existing) });
  });
});
