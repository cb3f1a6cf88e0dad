import { DotSeparated } from './DotSeparated';
import { sourceLink } from './sourceLink';
import { SourceLinkButton } from './SourceLinkButton';
import type { SourceId } from './sourceIds';
import { methodSources } from './sources';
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
  return (
    <li className="method-source">
      <div>
        {role === 'context' && <span className="muted">Context · </span>}
        {source.citation}
      </div>
      <div className="muted">{source.supports}</div>
      <div className="small">
        <DotSeparated
          parts={[
            link && <SourceLinkButton link={link} />,
            source.isbn && `ISBN ${source.isbn}`,
            !link && source.noLink,
            `checked ${source.verified}`,
          ]}
        />
      </div>
    </li>
  );
}
