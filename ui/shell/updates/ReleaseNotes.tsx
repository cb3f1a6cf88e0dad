/** The notes of some versions, newest first: per version its heading with the date and its items. */
import { formatDate } from '../../engine/dates/dates';
import { type ChangelogEntry, inlineMarkdown } from './changelog';

function Item({ text }: { text: string }) {
  return (
    <li>
      {inlineMarkdown(text).map((part, at) => (part.bold ? <strong key={at}>{part.text}</strong> : part.text))}
    </li>
  );
}

export function ReleaseNotes({ entries }: { entries: readonly ChangelogEntry[] }) {
  return (
    <div className="release-notes">
      {entries.map((entry) => (
        <section key={entry.version}>
          <div className="release-notes-version">
            {entry.version} <span className="muted">· {formatDate(entry.date)}</span>
          </div>
          <ul>
            {entry.items.map((item, at) => (
              <Item key={at} text={item} />
            ))}
          </ul>
        </section>
      ))}
    </div>
  );
}
