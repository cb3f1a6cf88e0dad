// Feedback and updates in the real window: the feedback form hands its mail link to the desktop's mail
// program, and the update banner, what's new and the Updates card show an offered update. The update check
// is answered in the page (a script at the start of each document), as no release host is reachable here.
import assert from 'node:assert/strict';
import { writeFile } from 'node:fs/promises';
import { after, afterEach, before, describe, it } from 'node:test';
import { callFromPage } from './bridge.mjs';
import { createDataHome, removeDataHome, startOn } from './data.mjs';
import { createRecordingMailer } from './mailer.mjs';
import { click, findByLabel, findByText, reloadPage, screenshotForReview, screenshotOnFailure, typeInto } from './page.mjs';

const offeredUpdate = {
  version: '0.11.0',
  date: '2027-01-05',
  body: '## 0.11.0 · 2027-01-05\n- **Pool swims:** plan swims next to runs and rides.\n- Week totals count swims.\n',
  currentVersion: '0.10.6',
};

// A version at the length the updater still accepts, and notes with a word longer than any line: what a
// careless release host may send.
const longUpdate = {
  version: `0.11.0+${'b'.repeat(57)}`,
  date: '2027-01-05',
  body: `## 0.11.0 · 2027-01-05\n- ${'y'.repeat(400)}\n- Week totals count swims.\n`,
  currentVersion: '0.10.6',
};

const answerUpdateCheck = (update) => `(() => {
  const update = ${JSON.stringify(update)};
  const realFetch = window.fetch.bind(window);
  window.fetch = (input, init) => String(input) === 'ipc://localhost/shell/updater/check'
    ? Promise.resolve(new Response(JSON.stringify(update), { status: 200, headers: { 'content-type': 'application/json' } }))
    : realFetch(input, init);
})();`;

// The elements inside the box `arguments[0]` selects that reach past its right edge or scroll sideways.
const overflowingScript = `
  const box = document.querySelector(arguments[0]);
  const right = box.getBoundingClientRect().right;
  return [box, ...box.querySelectorAll('*')]
    .filter((el) => el.getBoundingClientRect().right > right + 0.5 || el.scrollWidth > el.clientWidth + 1)
    .map((el) => el.className || el.tagName);`;

describe('feedback and updates', () => {
  let session;
  let mailer;
  let dataHome;

  before(async () => {
    mailer = await createRecordingMailer();
    dataHome = await createDataHome();
    const script = `${dataHome}-update-check.js`;
    await writeFile(script, answerUpdateCheck(offeredUpdate));
    session = await startOn(dataHome, { env: { ...mailer.env, PACELOOM_E2E_DOCUMENT_START_SCRIPT: script } });
    await callFromPage(session, 'set_setting', { key: 'onboarded', value: '1' });
    await reloadPage(session);
  });

  after(async () => {
    await session?.quit();
    await mailer?.remove();
    if (dataHome) {
      await removeDataHome(dataHome);
      await removeDataHome(`${dataHome}-update-check.js`);
    }
  });

  afterEach(screenshotOnFailure(() => session));

  it('"Send by email…" gives the mail program the whole report', async () => {
    await click(session, await findByText(session, 'Settings'));
    await typeInto(session, await findByLabel(session, 'Title'), "Week totals miss a ride & a run's laps");
    // Enter (U+E007 in WebDriver's key table) breaks the line in the text area.
    await typeInto(session, await findByLabel(session, 'What happened'), 'Opened Week.\uE007The total was 0 km.');
    await click(session, await findByText(session, 'Send by email…'));
    const subject = "[Paceloom bug] Week totals miss a ride & a run's laps";
    const body = [
      'Kind: Bug',
      'Version: 0.10.6 · Linux',
      'Contact me: no',
      '',
      '--- What happened ---',
      'Opened Week.',
      'The total was 0 km.',
      '',
      '(A screenshot helps: attach it to this email, cropped to the part that matters.)',
      '',
    ].join('\r\n');
    assert.equal(
      await mailer.received(),
      `mailto:feedback@paceloom.app?subject=${encodeURIComponent(subject)}&body=${encodeURIComponent(body)}`,
    );
    await findByText(
      session,
      'Your email app should open with the report to feedback@paceloom.app. Add a screenshot if it helps, then send it.',
    );
  });

  for (const theme of ['dark', 'light']) {
    it(`shows the offered update, what's new and the cards in the ${theme} theme`, async () => {
      await callFromPage(session, 'set_setting', { key: 'theme', value: theme });
      await callFromPage(session, 'set_setting', { key: 'last_seen_version', value: '0.10.4' });
      await reloadPage(session);
      await findByText(session, 'Paceloom updated to 0.10.6.');
      await click(session, await findByText(session, "What's new"));
      await findByText(session, 'Pool swims:');
      await screenshotForReview(session, `updates-banners-${theme}`);

      await click(session, await findByText(session, 'Settings'));
      await click(session, await findByText(session, 'Check now'));
      await findByText(session, 'Install 0.11.0 and restart');
      await session.execute("document.querySelector('.update-card').scrollIntoView({ block: 'start' })");
      await screenshotForReview(session, `updates-card-${theme}`);
      await session.execute("document.querySelector('.feedback-card').scrollIntoView({ block: 'start' })");
      await screenshotForReview(session, `feedback-form-${theme}`);
    });
  }
});

describe('an offered update with long texts', () => {
  let session;
  let dataHome;

  before(async () => {
    dataHome = await createDataHome();
    const script = `${dataHome}-update-check.js`;
    await writeFile(script, answerUpdateCheck(longUpdate));
    session = await startOn(dataHome, { env: { PACELOOM_E2E_DOCUMENT_START_SCRIPT: script } });
    await callFromPage(session, 'set_setting', { key: 'onboarded', value: '1' });
    await callFromPage(session, 'set_setting', { key: 'last_seen_version', value: '0.10.6' });
    await reloadPage(session);
  });

  after(async () => {
    await session?.quit();
    if (dataHome) {
      await removeDataHome(dataHome);
      await removeDataHome(`${dataHome}-update-check.js`);
    }
  });

  afterEach(screenshotOnFailure(() => session));

  it('wraps the version and the notes inside the banner and the Updates card', async () => {
    await findByText(session, `Paceloom ${longUpdate.version} is available. What's new · Install and restart · Later`);
    await click(session, await findByText(session, "What's new"));
    await findByText(session, 'Week totals count swims.');
    const banner = await session.execute(overflowingScript, '.release-banner');

    await click(session, await findByText(session, 'Settings'));
    await click(session, await findByText(session, 'Check now'));
    await findByText(session, `Install ${longUpdate.version} and restart`);
    await session.execute("document.querySelector('.update-card').scrollIntoView({ block: 'start' })");
    const card = await session.execute(overflowingScript, '.update-card');
    const page = await session.execute('return document.documentElement.scrollWidth > window.innerWidth');
    assert.deepEqual({ banner, card, page }, { banner: [], card: [], page: false });
    await screenshotForReview(session, 'updates-card-long-texts');
  });
});
