import { Fragment, type ReactNode } from 'react';
import { sourceLink } from './sourceLink';
import { SourceLinkButton } from './SourceLinkButton';
import { methodSources, type SourceId } from './sources';
import type { SourceRole } from './types';

export interface MethodSourceItemProps {
  /** The source id. */
  k: SourceId;
  role: SourceRole;
}

/** One source of a card: citation, what it shows, its link (or why there is none) and when it was checked. */
export function MethodSourceItem({ k, role }: MethodSourceItemProps) {
  const source = methodSources[k];
  const link = sourceLink(source);
  const facts: ReactNode[] = [
    link && <SourceLinkButton link={link} />,
    source.isbn && `ISBN ${source.isbn}`,
    !link && source.noLink,
    `checked ${source.verified}`,
  ].filter(Boolean);
  return (
    <li className="method-source">
      <div>
        {role === 'context' && <span className="muted">Context · </span>}
        {source.citation}
      </div>
      <div className="muted">{source.supports}</div>
      <div className="small">
        {facts.map((fact, i) => (
          <Fragment key={i}>
            {i > 0 && ' · '}
            {fact}
          </Fragment>
        ))}
      </div>
    </li>
  );
}
