import { describe, expect, it } from 'vitest';
import {
  clipboardText,
  type FeedbackDraft,
  feedbackMessage,
  mailtoUrl,
  percentEncode,
  supportButtonOn,
  systemName,
} from './feedbackMessage';

const bug: FeedbackDraft = {
  kind: 'bug',
  title: '  Season chart cells wrap on two rows ',
  what: '\nI opened Season.\nThe cells wrapped.  ',
  expected: ' One row each. ',
  area: 'Week',
  version: '0.10.6 · Linux',
  contact: true,
};

describe('feedbackMessage', () => {
  it('writes a bug with every line', () => {
    expect(feedbackMessage(bug)).toEqual({
      to: 'feedback@paceloom.app',
      subject: '[Paceloom bug] Season chart cells wrap on two rows',
      body: [
        'Kind: Bug',
        'Area: Week',
        'Version: 0.10.6 · Linux',
        'Contact me: yes',
        '',
        '--- What happened ---',
        'I opened Season.',
        'The cells wrapped.',
        '',
        '--- What I expected ---',
        'One row each.',
        '',
        '(A screenshot helps: attach it to this email, cropped to the part that matters.)',
        '',
      ].join('\n'),
    });
  });

  it('writes an idea without area, version or expectation, even when one was typed', () => {
    const idea = feedbackMessage({ kind: 'idea', title: 'Plan pool swims too', what: 'Swims', expected: 'typed before', version: '', contact: false });
    expect(idea.subject).toBe('[Paceloom idea] Plan pool swims too');
    expect(idea.body).toBe(
      'Kind: Idea\nContact me: no\n\n--- The idea ---\nSwims\n\n(A screenshot helps: attach it to this email, cropped to the part that matters.)\n',
    );
  });

  it('leaves the expectation out of a bug when it is blank', () => {
    expect(feedbackMessage({ ...bug, expected: '  \n ' }).body).not.toContain('What I expected');
  });
});

describe('mailtoUrl', () => {
  it('sends every line break as CR LF and encodes like a URL component', () => {
    const url = mailtoUrl({ to: 'feedback@paceloom.app', subject: '[Paceloom bug] A & B', body: 'Kind: Bug\nVersion: 0.10.6 · Linux\r\n' });
    expect(url).toBe(
      'mailto:feedback@paceloom.app?subject=%5BPaceloom%20bug%5D%20A%20%26%20B&body=Kind%3A%20Bug%0D%0AVersion%3A%200.10.6%20%C2%B7%20Linux%0D%0A',
    );
  });

  it.each([
    ["-_.!~*'()azAZ09", "-_.!~*'()azAZ09"],
    ['a b', 'a%20b'],
    ['?&=#+/%', '%3F%26%3D%23%2B%2F%25'],
    ['é', '%C3%A9'],
    ['🏃', '%F0%9F%8F%83'],
    ['\uD800', '%EF%BF%BD'],
  ])('percent-encodes %j as %s', (text, encoded) => {
    expect(percentEncode(text)).toBe(encoded);
  });
});

describe('the clipboard text', () => {
  it('puts the address and the subject above the body', () => {
    const message = { to: 'feedback@paceloom.app', subject: '[Paceloom idea] X', body: 'Kind: Idea\n' };
    expect(clipboardText(message)).toBe('To: feedback@paceloom.app\nSubject: [Paceloom idea] X\n\nKind: Idea\n');
  });
});

describe('systemName', () => {
  it.each([
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15', 'macOS (Apple Silicon)'],
    ['Mozilla/5.0 (Windows NT 10.0; Win64; x64)', 'Windows'],
    ['Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko)', 'Linux'],
    ['mozilla/5.0 (x11; freebsd amd64)', 'Linux'],
    ['Nothing known', 'unknown system'],
  ])('%s → %s', (agent, name) => {
    expect(systemName(agent)).toBe(name);
  });
});

describe('supportButtonOn', () => {
  it.each([
    [{}, true],
    [{ support_button: '1' }, true],
    [{ support_button: '0' }, false],
  ])('%j → %s', (settings, expected) => {
    expect(supportButtonOn(settings)).toBe(expected);
  });
});
