/**
 * The feedback card: a bug report or an idea, written into an e-mail for the user's mail program or
 * copied to the clipboard. A prefill from "Report this" replaces the kind and the description and brings
 * the card into view.
 */
import { useEffect, useRef, useState } from 'react';
import { feedbackAddress } from '../../platform/buildConstants';
import { shellServices } from '../../platform/services';
import { useAppVersion } from '../updates/updateService';
import {
  clipboardText,
  type FeedbackDraft,
  feedbackMessage,
  type FeedbackPrefill,
  longestMailtoUrl,
  mailtoUrl,
  systemName,
} from './feedbackMessage';
import { FeedbackFields, type FeedbackFieldValues } from './FeedbackFields';
import { openPrivacyPage } from './supportPage';

export interface FeedbackFormProps {
  prefill: FeedbackPrefill | null;
}

const missingText = 'Give it a title and a few words first.';
const system = systemName(globalThis.navigator?.userAgent ?? '');

// Each prefill gets a number of its own, the key of the form it starts.
const prefillKeys = new WeakMap<FeedbackPrefill, number>();
const issued = { count: 0 };

function prefillKey(prefill: FeedbackPrefill | null): number {
  if (!prefill) return 0;
  let key = prefillKeys.get(prefill);
  if (key === undefined) {
    key = ++issued.count;
    prefillKeys.set(prefill, key);
  }
  return key;
}

/** A new prefill starts a new report, which takes its kind and description. */
export function FeedbackForm({ prefill }: FeedbackFormProps) {
  return <FeedbackCard key={prefillKey(prefill)} prefill={prefill} />;
}

function FeedbackCard({ prefill }: FeedbackFormProps) {
  const card = useRef<HTMLElement>(null);
  const version = useAppVersion();
  const [fields, setFields] = useState<FeedbackFieldValues>(() => ({
    kind: prefill?.kind ?? 'bug',
    title: '',
    what: prefill?.what ?? '',
    expected: '',
    area: '',
    contact: false,
  }));
  const [status, setStatus] = useState('');

  // A report that comes prefilled was asked for elsewhere: bring it into view.
  const prefilled = prefill !== null;
  useEffect(() => {
    if (prefilled) card.current?.scrollIntoView?.({ behavior: 'smooth', block: 'start' });
  }, [prefilled]);

  const draft = (): FeedbackDraft => ({
    kind: fields.kind,
    title: fields.title,
    what: fields.what,
    ...(fields.kind === 'bug' ? { expected: fields.expected } : {}),
    ...(fields.area ? { area: fields.area } : {}),
    version: `${version || '?'} · ${system}`,
    contact: fields.contact,
  });
  const ready = () => fields.title.trim() !== '' && fields.what.trim() !== '';

  const send = async () => {
    if (!ready()) return setStatus(missingText);
    const url = mailtoUrl(feedbackMessage(draft()));
    if (url.length > longestMailtoUrl) {
      return setStatus(`The report is too long for an email link. Use “Copy the report” and paste it into an email to ${feedbackAddress}.`);
    }
    try {
      await shellServices.openUrl(url);
      setStatus(`Your email app should open with the report to ${feedbackAddress}. Add a screenshot if it helps, then send it.`);
    } catch {
      setStatus(`Couldn't open an email app. Use “Copy the report” and paste it into an email to ${feedbackAddress}.`);
    }
  };

  const copy = async () => {
    if (!ready()) return setStatus(missingText);
    try {
      await navigator.clipboard.writeText(clipboardText(feedbackMessage(draft())));
      setStatus(`Copied. Paste it into an email to ${feedbackAddress} (keep the subject line).`);
    } catch {
      setStatus("Couldn't copy to the clipboard.");
    }
  };

  return (
    <section ref={card} className="card form feedback-card" aria-label="Feedback">
      <div>
        <h2 className="chart-title">Feedback</h2>
        <p className="chart-subtitle">
          Report a bug or suggest an idea. <em>Send</em> opens your email app with the report written out; nothing
          leaves Paceloom until you send that email yourself. Please leave out health details, and crop screenshots
          to the part that matters.
        </p>
      </div>
      <FeedbackFields fields={fields} onChange={(patch) => setFields((current) => ({ ...current, ...patch }))} />
      <p className="muted small">
        Added automatically: Paceloom {version || '…'} on {system}. The report is filed in the project's tracker
        after an AI assistant (Mistral AI's Le Chat, which runs in the EU) writes a title and summary and removes
        personal details; your email address isn't put in the tracker (
        <button type="button" className="link inline-link" onClick={() => openPrivacyPage()}>
          privacy policy
        </button>
        )
      </p>
      <div className="row feedback-actions">
        <button type="button" className="primary" onClick={() => void send()}>
          Send by email…
        </button>
        <button type="button" onClick={() => void copy()}>
          Copy the report
        </button>
        <span className="muted small" role="status">
          {status}
        </span>
      </div>
    </section>
  );
}
