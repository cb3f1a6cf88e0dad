import { Fragment } from 'react';
import { formatDate } from '../engine/dates/dates';
import { bibliography } from './bibliography';
import { DotSeparated } from './DotSeparated';
import { methodCards } from './cards';
import { MethodLink } from './MethodLink';
import { sourceLink } from './sourceLink';
import { SourceLinkButton } from './SourceLinkButton';
import { methodSources } from './sources';

const entries = bibliography(methodSources, methodCards);

/** Every source, sorted by citation, with its link, check date and the cards that cite it. */
export function MethodsBibliography() {
  return (
    <section className="card methods-area">
      <h2>Sources</h2>
      <p className="muted">{entries.length} sources, each checked on the date shown.</p>
      <ul className="method-sources bibliography">
        {entries.map(({ id, source, usedBy }) => {
          const link = sourceLink(source);
          return (
            <li key={id} className="method-source">
              <div>{source.citation}</div>
              <div className="small">
                <DotSeparated
                  parts={[
                    link ? <SourceLinkButton link={link} /> : source.noLink,
                    `checked ${formatDate(source.verified)}`,
                    <>
                      used by{' '}
                      {usedBy.map((card, i) => (
                        <Fragment key={card.id}>
                          {i > 0 && ', '}
                          <MethodLink method={card.id}>{card.name}</MethodLink>
                        </Fragment>
                      ))}
                    </>,
                  ]}
                />
              </div>
            </li>
          );
        })}
      </ul>
    </section>
  );
}
