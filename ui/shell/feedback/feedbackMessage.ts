/**
 * A bug report or an idea written out as an e-mail to the maker, and the mail link that hands it to the
 * user's mail program. Nothing is sent by Paceloom itself.
 *
 * @example
 *   mailtoUrl(feedbackMessage({ kind: 'idea', title: 'Pool swims', what: 'Plan them too', version: '', contact: false }));
 *   // "mailto:feedback@paceloom.app?subject=%5BPaceloom%20idea%5D%20Pool%20swims&body=Kind%3A%20Idea%0D%0A…"
 */
import type { Settings } from '../../engine/types';
import { feedbackAddress } from '../../platform/buildConstants';

export type FeedbackKind = 'bug' | 'idea';

export const feedbackKinds: readonly { kind: FeedbackKind; label: string }[] = [
  { kind: 'bug', label: 'Bug' },
  { kind: 'idea', label: 'Idea' },
];

export const feedbackAreas: readonly string[] = [
  'Where I stand',
  'Macro plan',
  'Season',
  'Week',
  'Methods',
  'Setup',
  'Sync & import',
  'Share',
  'App',
  'Website',
];

export interface FeedbackDraft {
  kind: FeedbackKind;
  title: string;
  what: string;
  /** Bugs only. */
  expected?: string;
  area?: string;
  version: string;
  contact: boolean;
}

/** What the root's "Report this" hands the form. */
export type FeedbackPrefill = Pick<FeedbackDraft, 'kind' | 'what'>;

export interface FeedbackMessage {
  to: string;
  subject: string;
  body: string;
}

const kindLabel = (kind: FeedbackKind) => feedbackKinds.find((entry) => entry.kind === kind)?.label ?? 'Bug';

export function feedbackMessage(draft: FeedbackDraft): FeedbackMessage {
  const label = kindLabel(draft.kind);
  const bug = draft.kind === 'bug';
  const expected = bug ? (draft.expected ?? '').trim() : '';
  const lines = [
    `Kind: ${label}`,
    ...(draft.area ? [`Area: ${draft.area}`] : []),
    ...(draft.version !== '' ? [`Version: ${draft.version}`] : []),
    `Contact me: ${draft.contact ? 'yes' : 'no'}`,
    '',
    bug ? '--- What happened ---' : '--- The idea ---',
    draft.what.trim(),
    ...(expected ? ['', '--- What I expected ---', expected] : []),
    '',
    '(A screenshot helps: attach it to this email, cropped to the part that matters.)',
  ];
  return {
    to: feedbackAddress,
    subject: `[Paceloom ${label.toLowerCase()}] ${draft.title.trim()}`,
    body: `${lines.join('\n')}\n`,
  };
}

export function systemName(userAgent: string): string {
  const agent = userAgent.toLowerCase();
  if (agent.includes('mac os x') || agent.includes('macintosh')) return 'macOS (Apple Silicon)';
  if (agent.includes('windows')) return 'Windows';
  if (agent.includes('linux') || agent.includes('x11')) return 'Linux';
  return 'unknown system';
}

const unreserved = /[A-Za-z0-9\-_.!~*'()]/;

/** Every character but ASCII letters, digits and - _ . ! ~ * ' ( ) as the %XX escapes of its UTF-8 bytes. */
export function percentEncode(text: string): string {
  let encoded = '';
  for (const character of text) {
    if (unreserved.test(character)) {
      encoded += character;
      continue;
    }
    for (const byte of new TextEncoder().encode(character)) {
      encoded += `%${byte.toString(16).toUpperCase().padStart(2, '0')}`;
    }
  }
  return encoded;
}

/** Line breaks travel as CR LF, as mail expects; a CR LF already there is not doubled. */
export function mailtoUrl(message: FeedbackMessage): string {
  const body = message.body.replace(/\r?\n/g, '\r\n');
  return `mailto:${message.to}?subject=${percentEncode(message.subject)}&body=${percentEncode(body)}`;
}

/**
 * The longest mail link handed to a mail program: the link travels as one argument of the program's
 * command line, which the system caps at 128 KiB, and the opener's own layers take some of that.
 */
export const longestMailtoUrl = 100_000;

/** What "Copy the report" puts on the clipboard: the message with its address and subject on top. */
export function clipboardText(message: FeedbackMessage): string {
  return `To: ${message.to}\nSubject: ${message.subject}\n\n${message.body}`;
}

export function supportButtonOn(settings: Settings): boolean {
  return settings.support_button !== '0';
}
