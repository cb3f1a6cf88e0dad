// The opener hands an allowed address to the desktop's default program for it, as one argument and
// without a shell, and fails when no program takes it. The desktop here is a private set of XDG folders
// in which a recording "mail program" is the only handler of mailto links; the system's data other than
// its programs (schemas, MIME types, icons, themes) is linked in.
import assert from 'node:assert/strict';
import { after, afterEach, before, describe, it } from 'node:test';
import { callFromPage } from './bridge.mjs';
import { createRecordingMailer } from './mailer.mjs';
import { Session } from './webdriver.mjs';

describe('the opener', () => {
  let mailer;
  let session;

  before(async () => {
    mailer = await createRecordingMailer();
    session = await Session.start({ env: mailer.env });
    await session.waitFor("return document.readyState === 'complete'", 'the page to load');
  });

  after(async () => {
    await session?.quit();
    await mailer?.remove();
  });

  afterEach(async (t) => {
    if (t.passed === false || t.error) t.diagnostic(`screenshot: ${await session.screenshot(t.name)}`);
  });

  it('gives the feedback mail link, untouched, to the mail program', async () => {
    const url = "mailto:feedback@paceloom.app?subject=%5BPaceloom%20bug%5D%20It's%20%60broken%60%3B%20%24(x)&body=Kind%3A%20Bug%0D%0A";
    assert.deepEqual(await callFromPage(session, 'shell/opener/open', { url }), { status: 200, body: 'null' });
    assert.equal(await mailer.received(), url);
  });

  it('fails when no program takes the address', async () => {
    const answer = await callFromPage(session, 'shell/opener/open', { url: 'https://paceloom.app/support' });
    assert.equal(answer.status, 400);
    assert.match(JSON.parse(answer.body), /^No program could open the address: /);
  });
});
